#!/usr/bin/env bash
# The feed and the sitemap as their readers take them: the feed parsed by
# feedparser (Debian's python3-feedparser), both files well-formed for
# xmllint, and every address of the sitemap opening the very file through
# an HTTP server on the site (names with blanks, accents, "&", and one outside
# Windows-1252). Then a site of 120,000 pages: a sitemap index over three
# files. Usage: feeds.sh QUORVO MAKE_SITE
set -uo pipefail
. "$(dirname "$0")/lib.sh"
quorvo=$(realpath "$1")
make_site=$(realpath "$2")
python=/usr/bin/python3
work=$(mktemp -d /tmp/quorvo-feeds-XXXXXX)
server_pid=
trap '[ -z "$server_pid" ] || kill "$server_pid" 2> /dev/null; rm -rf "$work"' EXIT

prog="$work/prog"
mkdir -p "$prog"
cp "$quorvo" "$prog/quorvo"
cp "$(dirname "$quorvo")/meta_r.txt" "$prog/"

site="$work/site"
mkdir -p "$site/voyages" "$site/recettes"
printf '<title>Accueil du site</title>' > "$site/accueil.htm"
printf '<title>Cr\xeapes &amp; galettes</title><meta name="keywords" content="sucre, beurre">' \
  > "$site/recettes/crêpes & galettes.htm"
printf '<title>Un &eacute;t&eacute; &agrave; Rome</title>' > "$site/voyages/été à Rome.htm"
printf '<html><head></head><body>sans titre</body></html>' > "$site/voyages/sans titre.htm"
printf '<meta charset="utf-8"><title>\xc5\x8csaka, \xe6\x97\x85</title>' > "$site/voyages/Ōsaka.htm"
touch -d "1 hour ago" "$site/recettes/crêpes & galettes.htm"
touch -d "2 days ago" "$site/voyages/été à Rome.htm"
touch -d "3 days ago" "$site/voyages/Ōsaka.htm"
touch -d "10 days ago" "$site/accueil.htm" "$site/voyages/sans titre.htm"

# A static server on the site, on a port the system gives.
node -e '
  const http = require("http"), fs = require("fs"), path = require("path");
  const root = process.argv[1];
  const server = http.createServer((req, res) => {
    const file = path.join(root, decodeURIComponent(new URL(req.url, "http://x").pathname));
    fs.readFile(file, (err, data) => {
      res.writeHead(err ? 404 : 200);
      res.end(err ? "" : data);
    });
  });
  server.listen(0, "127.0.0.1", () => console.log(server.address().port));
' "$site" > "$work/port" 2> "$work/server.log" &
server_pid=$!
until [ -s "$work/port" ] || ! kill -0 "$server_pid" 2> /dev/null; do sleep 0.1; done
port=$(cat "$work/port")
address="http://127.0.0.1:$port/"

options() {  # options SETTINGS_FILE KEY=VALUE...: the option lines after the twelve
  local file="$1"
  shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t WINDOWS-1252 >> "$file"
}
settings_file "$prog/quorvo.INI" "$site"
options "$prog/quorvo.INI" "ADRESSE=$address" "FLUX=nouveautés.xml" "PLAN=plan du site.xml"
"$prog/quorvo" /auto 2> "$work/log"
expect "the run with the feed and the sitemap succeeds" test $? = 0
grep -q "nouveautés.xml : 5 pages" "$work/log" || fail "the summary names the feed: $(cat "$work/log")"
grep -q "plan du site.xml : 8 adresses" "$work/log" || fail "the summary names the sitemap: $(cat "$work/log")"
feed="$site/nouveautés.xml"
sitemap="$site/plan du site.xml"
expect "the feed is well-formed" xmllint --noout "$feed"
expect "the sitemap is well-formed" xmllint --noout "$sitemap"

# The feed as a reader takes it: no error, the entries newest first, their
# links, titles (accents and "&" as the site holds them) and dates.
expect "feedparser reads the feed as the site holds it" "$python" - "$feed" "$address" << 'EOF'
import sys, feedparser, html
feed = feedparser.parse(sys.argv[1])
base = sys.argv[2]
assert not feed.bozo, feed.bozo_exception
assert feed.feed.title == "Nouvelles pages (ou modifiées)", feed.feed.title
got = [(e.link, e.title if e.title_detail.type == "text/plain" else html.unescape(e.title)) for e in feed.entries]
want = [(base + "recettes/cr%C3%AApes%20%26%20galettes.htm", "Crêpes & galettes"),
        (base + "voyages/%C3%A9t%C3%A9%20%C3%A0%20Rome.htm", "Un été à Rome"),
        (base + "voyages/%C5%8Csaka.htm", "Ōsaka, 旅"),
        (base + "accueil.htm", "Accueil du site"),
        (base + "voyages/sans%20titre.htm", "sans titre.htm")]
assert got == want, got
assert feed.entries[0].summary == "sucre, beurre", feed.entries[0].summary
assert all(e.id == e.link for e in feed.entries)
stamps = [e.updated_parsed for e in feed.entries]
assert stamps == sorted(stamps, reverse=True), stamps
assert feed.feed.updated_parsed == stamps[0]
EOF
grep -q '<link rel="alternate" type="application/atom+xml" title="Nouvelles pages (ou modifi&#233;es)" href="nouveaut%C3%A9s.xml">' \
  "$site/recent.htm" || fail "the recent page names the feed"

# Each address of the sitemap opens the very file it stands for.
expect "every address of the sitemap opens its page" "$python" - "$sitemap" "$site" "$address" << 'EOF'
import sys, urllib.request, urllib.parse, xml.etree.ElementTree as ET
ns = {"s": "http://www.sitemaps.org/schemas/sitemap/0.9"}
sitemap, site, base = sys.argv[1:4]
locs = [u.find("s:loc", ns).text for u in ET.parse(sitemap).getroot().findall("s:url", ns)]
assert len(locs) == 8, locs
for loc in locs:
    assert loc.startswith(base), loc
    with urllib.request.urlopen(loc) as answer:
        served = answer.read()
    with open(site + "/" + urllib.parse.unquote(loc[len(base):]), "rb") as page:
        assert served == page.read(), loc
for name in ["recettes/crêpes & galettes.htm", "voyages/Ōsaka.htm", "voyages/sans titre.htm", "recent.htm",
             "all.htm", "search.htm"]:
    assert base + urllib.parse.quote(name) in locs, name
EOF

# Texts that are no markup and bytes that are no mark: keywords with tags, file
# names with "&", a title cut inside a reference, the byte 0x81 followed by
# hex digits in a Windows-1252 page, a name holding U+FFFE.
odd="$work/odd"
mkdir -p "$odd"
printf '<title>Tarte</title><meta name="keywords" content="tarte, <img src=http://127.0.0.1:9/x.png <b, fin">' \
  > "$odd/tarte.htm"
printf '<html><body>sans titre</body></html>' > "$odd/notes&copy.htm"
printf '<html><body>sans titre</body></html>' > "$odd/a&lt;b&gt;.htm"
printf '<html><body>sans titre</body></html>' > "$odd/nc$(printf '\xef\xbf\xbe').htm"
printf '<title>x\x81''00FFFE y\x81''01F600</title><meta name="keywords" content="k\x81''00FFFF">' > "$odd/forge.htm"
printf '<title>%s&#128512;</title>' "$(head -c 4090 /dev/zero | tr '\0' a)" > "$odd/long.htm"  # cut after "&#1285"
touch -d "1 hour ago" "$odd"/*.htm

# run_odd ENCODING ADDRESS: the run on that site with the address given in a
# settings file of that encoding (WINDOWS-1252 or UTF-8); then both files
# well-formed for xmllint.
run_odd() {
  settings_file "$prog/quorvo.INI" "$odd"
  printf '%s\r\n' "ADRESSE=$2" "FLUX=flux.xml" "PLAN=plan.xml" | iconv -f UTF-8 -t "$1" >> "$prog/quorvo.INI"
  "$prog/quorvo" /auto 2> "$work/log"
  expect "the run with $2 ($1) succeeds" test $? = 0
  expect "the feed with $2 ($1) is well-formed" xmllint --noout "$odd/flux.xml"
  expect "the sitemap with $2 ($1) is well-formed" xmllint --noout "$odd/plan.xml"
}

# check_odd WRITTEN: the feed and the sitemap as their readers take them, the
# site's address written WRITTEN.
check_odd() {
  expect "feedparser reads the texts as the pages show them ($1)" "$python" - "$odd/flux.xml" "$1" << 'EOF'
import sys, html, feedparser
feed = feedparser.parse(sys.argv[1])
base = sys.argv[2]
assert feed.feed.get("link") == base, feed.feed.get("link")
assert all(e.link.startswith(base) for e in feed.entries), [e.link for e in feed.entries]
shown = lambda d, v: v if d.type == "text/plain" else html.unescape(v)
got = {e.link[len(base):]: (shown(e.title_detail, e.title), e.get("summary")) for e in feed.entries}
want = {"tarte.htm": ("Tarte", "tarte, &lt;img src=http://127.0.0.1:9/x.png &lt;b, fin"),
        "notes%26copy.htm": ("notes&copy.htm", None),
        "a%26lt%3Bb%26gt%3B.htm": ("a&lt;b&gt;.htm", None),
        "nc%EF%BF%BE.htm": ("nc\ufffd.htm", None),
        "forge.htm": ("x\ufffd00FFFE y\ufffd01F600", "k\ufffd00FFFF"),
        "long.htm": ("a" * 4090, None)}
wrong = [(page, got.get(page, "missing")[0][-12:], got.get(page, "  ")[1]) for page in want if got.get(page) != want[page]]
assert not feed.bozo and not wrong, (feed.get("bozo_exception"), wrong)
EOF
  expect "the sitemap gives each page under $1" "$python" - "$odd/plan.xml" "$1" << 'EOF'
import sys, xml.etree.ElementTree as ET
ns = {"s": "http://www.sitemaps.org/schemas/sitemap/0.9"}
locs = sorted(u.find("s:loc", ns).text for u in ET.parse(sys.argv[1]).getroot().findall("s:url", ns))
base = sys.argv[2]
want = sorted(base + name for name in ["tarte.htm", "notes%26copy.htm", "a%26lt%3Bb%26gt%3B.htm", "nc%EF%BF%BE.htm",
                                       "forge.htm", "long.htm", "recent.htm", "all.htm", "search.htm"])
assert locs == want, locs
EOF
}
run_odd WINDOWS-1252 "https://exemple.fr/"
check_odd "https://exemple.fr/"
for encoding in WINDOWS-1252 UTF-8; do
  run_odd $encoding "https://exemple.fr/été/"
  check_odd "https://exemple.fr/%C3%A9t%C3%A9/"
  run_odd $encoding "https://été.exemple.fr/"
  check_odd "https://xn--t-9fab.exemple.fr/"
done
run_odd UTF-8 "https://Łódź.pl/Łódź/日本/"
check_odd "https://xn--d-uga0v4h.pl/%C5%81%C3%B3d%C5%BA/%E6%97%A5%E6%9C%AC/"
grep -q "^ADRESSE=https://Łódź.pl/Łódź/日本/"$'\r'"$" "$prog/quorvo.INI" || fail "the settings keep the address as typed"
grep -q '&#129;00FFFE y&#129;01F600' "$odd/all.htm" || fail "the all-pages page shows the byte 0x81 as it always did"

# A page changed at 00:30 UTC on 2026-10-25, the first 02:30 of Paris that
# night (summer time, +02:00), read a day later.
autumn="$work/autumn"
mkdir -p "$autumn"
printf '<title>Automne</title>' > "$autumn/automne.htm"
touch -d "2026-10-25 00:30:00 UTC" "$autumn/automne.htm"
settings_file "$prog/quorvo.INI" "$autumn"
options "$prog/quorvo.INI" "ADRESSE=https://exemple.fr/" "FLUX=flux.xml"
# libfaketime is preloaded (the file dates left true); a sanitizer build must
# accept that.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" TZ=Europe/Paris NO_FAKE_STAT=1 \
  faketime --exclude-monotonic "2026-10-26 12:00:00" "$prog/quorvo" /auto 2> "$work/log"
expect "the autumn run succeeds" test $? = 0
grep -q "<updated>2026-10-25T02:30:00+02:00</updated>" "$autumn/flux.xml" ||
  fail "the page changed in the repeated hour carries the offset then: $(grep updated "$autumn/flux.xml")"
expect "feedparser places the autumn page at its moment" "$python" - "$autumn/flux.xml" << 'EOF'
import sys, calendar, feedparser
feed = feedparser.parse(sys.argv[1])
assert not feed.bozo, feed.bozo_exception
assert calendar.timegm(feed.entries[0].updated_parsed) == 1792888200, feed.entries[0].updated
EOF

# A site past the format's limit: an index over numbered files.
big="$work/big"
"$make_site" "$big" --pages 120000 --days 100 --seed 3 > /dev/null
settings_file "$prog/quorvo.INI" "$big"
options "$prog/quorvo.INI" "ADRESSE=https://www.exemple.fr/site/" "PLAN=sitemap.xml"
"$prog/quorvo" /auto 2> "$work/log"
expect "the run on 120,000 pages succeeds" test $? = 0
expect "the index is well-formed" xmllint --noout "$big/sitemap.xml"
expect "the index names three files" test "$(grep -c '<sitemap>' "$big/sitemap.xml")" = 3
total=0
for n in 1 2 3; do
  expect "sitemap$n.xml is well-formed" xmllint --noout "$big/sitemap$n.xml"
  count=$(grep -c '<url>' "$big/sitemap$n.xml")
  [ "$count" -le 50000 ] || fail "sitemap$n.xml holds $count addresses"
  total=$((total + count))
  grep -q "<loc>https://www.exemple.fr/site/sitemap$n.xml</loc>" "$big/sitemap.xml" || fail "the index names sitemap$n.xml"
done
grep -q "sitemap.xml : $total adresses" "$work/log" || fail "the summary counts $total addresses: $(cat "$work/log")"
expect "the three files hold more than 100,000 addresses" test "$total" -gt 100000
finish
