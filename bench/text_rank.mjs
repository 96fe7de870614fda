// The ranking of the search page's answers (records' then text's), in node
// without a browser: each query of a queries file against the search page of
// its site (written with TEXTE=1), the index's files read from the disk at
// once. The same order as the page shows, in a second rather than minutes:
// for trying a ranking rule by hand; bench/text_bench.mjs measures the page
// itself in the browser.
// Usage:
//   node bench/text_rank.mjs QUERIES_JSON SITES_DIR [ID...]
import fs from "node:fs";
import path from "node:path";

const [queriesFile, sitesDir, ...only] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);
const script = fs.readFileSync(path.join(here, "..", "web", "meta_r.txt"), "latin1");
new Function(script.slice(script.indexOf("<script>") + 8, script.lastIndexOf("</script>")))();
const engine = globalThis.quorvoSearch;

// The records of a search page: the value of its hidden field, references decoded.
const NAMED = { amp: "&", lt: "<", gt: ">", quot: '"', nbsp: "\u00a0", apos: "'" };
function recordsOf(page) {
  const start = page.indexOf('name="list" value="') + 19;
  const value = page.slice(start, page.indexOf('"', start));
  return value.replace(/&(#\d+|#x[0-9a-f]+|[a-z]+);/gi, (m, r) =>
    r[0] === "#" ? String.fromCodePoint(r[1] === "x" || r[1] === "X" ? parseInt(r.slice(2), 16) : +r.slice(1)) : NAMED[r] ?? m);
}

const sites = new Map();
function siteOf(name) {
  if (!sites.has(name)) {
    const dir = path.join(sitesDir, name);
    const index = new engine.Index(recordsOf(fs.readFileSync(path.join(dir, "search.htm"), "latin1")));
    while (!index.prepare(Infinity));
    const load = (src, loaded, failed) => {
      try {
        new Function(fs.readFileSync(path.join(dir, src), "latin1"))();
      } catch {
        return failed();
      }
      loaded();
    };
    sites.set(name, { index, text: new engine.TextIndex("search-texte/", () => {}, load) });
  }
  return sites.get(name);
}

const queries = JSON.parse(fs.readFileSync(queriesFile, "utf8")).filter((q) => !only.length || only.includes(q.id));
let first = 0, ten = 0;
for (const q of queries) {
  const { index, text } = siteOf(q.site);
  const order = engine.answerOf(index, text, q.query);
  const wanted = [q.page, ...(q.also || [])];
  const rank = order.findIndex((o) => wanted.includes(o.address)) + 1;
  if (rank === 1) first++;
  if (rank >= 1 && rank <= 10) ten++;
  console.log(`${q.id} ${q.site.padEnd(16)} ${q.kind.padEnd(11)} ${q.source.padEnd(8)} rank ${String(rank || "-").padStart(3)}  ${JSON.stringify(q.query)}`);
  if (only.length) for (const [k, o] of order.slice(0, +(process.env.TOP || 15)).entries()) console.log(`   ${k + 1} ${o.from} ${o.address}`);
}
console.log(`first ${first}/${queries.length} (${Math.round((100 * first) / queries.length)} %), ` +
  `in the first ten ${ten}/${queries.length} (${Math.round((100 * ten) / queries.length)} %)`);
