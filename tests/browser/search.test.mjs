// Browser tests of the search page: a fixture site is indexed by the real
// binary (QUORVO_BIN), then Debian's chromium opens the page written, from a
// local server and from the disk. Queries are typed key by key, as visitors
// do; no test may see a console error.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { indexSite, launchBrowser, serveSite } from "./browser.mjs";

const bin = process.env.QUORVO_BIN;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-browser-"));
const site = path.join(work, "site");
const emptySite = path.join(work, "empty");
let browser;
let server;
let base;
let pageCount = 0;

function page(file, title, keywords, dir = site) {
  const meta = keywords === undefined ? "" : `<META NAME="KEYWORDS" CONTENT="${keywords}">\r\n`;
  const head = title === null ? "" : `<TITLE>${title}</TITLE>\r\n`;
  const full = path.join(dir, file);
  fs.mkdirSync(path.dirname(full), { recursive: true });
  fs.writeFileSync(full, `<HTML>\r\n<HEAD>\r\n${head}${meta}</HEAD>\r\n<BODY></BODY>\r\n</HTML>\r\n`);
  if (dir === site) pageCount++;
}

// Runs the real binary on `dir` with a settings file of its own.
function index(dir, name) {
  indexSite(path.join(work, `prog-${name}`), dir);
}

// A small site of its own (`pages`: file, title, keywords), so that its pages
// answer no other test's query: indexed, served, and visited by `visit(p, where)`
// from the server and from the disk.
async function withSite(name, pages, visit) {
  const dir = path.join(work, name);
  for (const [file, title, keywords] of pages) page(file, title, keywords, dir);
  index(dir, name);
  const { server: own, base: ownBase } = await serveSite(dir);
  try {
    for (const where of WHERE) {
      const { p, close } = await open("", where, "search.htm", dir, ownBase);
      await visit(p, where);
      await close();
    }
  } finally {
    own.close();
  }
}

before(async () => {
  page("voyages/rome.htm", "Rome en été", "voyage, Italie");
  page("voyages/paris.htm", "Paris", "voyage, France, été");
  page("recettes/tarte.htm", "Tarte aux pommes", "recette, dessert");
  page("oeuvre.htm", "Œuvres complètes", "livres");
  page("saisons/lete.htm", "L’été indien", "automne");
  page("a~b.htm", "Un | deux ~ trois * quatre");
  page("piege.htm", "Piège", "<img src=x onerror=document.title='pwned'//\"");
  // Ligatures, written or not.
  page("arts/manoeuvre.htm", "La manœuvre", "bateau");
  page("arts/oeuvre-ecrite.htm", "Oeuvre écrite", "livres");
  page("arts/chef.htm", "L’ŒUVRE d’une vie", "peinture");
  page("arts/caesar.htm", "Cæsar et Cléopâtre", "théâtre");
  page("arts/strasse.htm", "Die Straße", "allemand");
  // Short French words.
  page("musees/orsay.htm", "Le musée d’Orsay", "musée, Paris, peinture");
  page("recettes/potaufeu.htm", "Le pot-au-feu de grand-mère", "recette, bœuf");
  // Names holding "&", a record that a control reference would split.
  page("&#46;&#46;/x.htm", "Dossier piège", "dossier");
  page("&#92;&#92;host&#92;x.htm", "Fichier piège", "fichier");
  page("controle.htm", "Contrôle", "un,&#13;&#10;deux, trois");
  // Twin titles, and a page without one.
  page("club/2023/nouvelle.htm", "Nouvelle page 1", "club");
  page("club/2024/nouvelle.htm", "Nouvelle page 1", "club");
  page("sans-titre.htm", null, "anonyme");
  // Ranking: equal, whole word, prefix, shorter.
  page("rang/a.htm", "Marché aux fleurs du dimanche", "marché");
  page("rang/b.htm", "Marchés", "marché");
  page("rang/c.htm", "Le marché", "fleurs");
  page("rang/d.htm", "Marché", "fleurs");
  // A page found by one word of two.
  page("annexe/ascii.htm", "Table ASCII", "codes");
  // Names written as one word.
  page("genealogie/griot.htm", "Page Griot2GedHeredis", "logiciel");
  page("au3/split.htm", "StringSplit", "fonction");
  // More than fifty results.
  for (let i = 1; i <= 60; i++) page(`serie/n${String(i).padStart(2, "0")}.htm`, `Série ${i}`, "collection");
  index(site, "site");
  fs.mkdirSync(emptySite);
  index(emptySite, "empty");
  // A hand-made page whose records lead off the site: the script refuses them.
  const real = fs.readFileSync(path.join(site, "search.htm"), "latin1");
  const from = real.indexOf('name="list" value="') + 'name="list" value="'.length;
  const crafted = ["\\\\evil\\x.htm~Refus un|*", "http:\\\\evil.example\\x.htm~Refus deux|*", "a\\..\\..\\x.htm~Refus trois|*",
                   "\\x.htm~Refus quatre|*", "ok\\x.htm~Accepte|*"].join("\r\n");
  fs.writeFileSync(path.join(site, "crafted.htm"),
    real.slice(0, from) + "\r\n" + crafted + "\r\n" + real.slice(real.indexOf('">', from)), "latin1");

  ({ server, base } = await serveSite(site));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

const WHERE = ["server", "file"];

// Opens a page of the site; `where` is "server" or "file". Console errors
// and page errors are collected, and close() fails on any.
async function open(query = "", where = "server", file = "search.htm", dir = site, server = base) {
  const p = await browser.newPage();
  p.setDefaultTimeout(120000);  // a loaded machine is slower, not wrong
  const dialogs = [];
  const errors = [];
  p.on("dialog", (d) => { dialogs.push(d.message()); d.dismiss(); });
  p.on("pageerror", (e) => errors.push(String(e)));
  // The frame's own pictures (images/domaine.gif) are not in the fixture site.
  p.on("console", (m) => {
    if (m.type() === "error" && !m.text().startsWith("Failed to load resource")) errors.push(m.text());
  });
  const url = where === "server" ? `${server}/${file}${query}` : `file://${dir}/${file}${query}`;
  await p.goto(url);
  if (file.startsWith("search") || file.startsWith("crafted")) await p.waitForSelector("#qv-query");
  const close = async () => {
    await p.close();
    assert.deepEqual(errors, [], "console errors");
  };
  return { p, dialogs, close };
}

// Runs `visit` on the search page opened from the server, then from the disk.
async function fromBoth(visit) {
  for (const where of WHERE) {
    const { p, close } = await open("", where);
    await visit(p);
    await close();
  }
}

// What the box shows once it has answered (a search that forgives a typing
// error, or one on a large site just opened, answers a moment later).
async function answered(p) {
  await p.waitForFunction(() => document.querySelector(".qv-count").textContent !== "Recherche\u2026");
}

async function results(p) {
  await answered(p);
  return p.$$eval("#qv-results li .qv-title", (as) => as.map((a) => a.textContent));
}

async function count(p) {
  await answered(p);
  return p.textContent(".qv-count");
}

// Types the query key by key, as a visitor does.
async function type(p, text) {
  await p.fill("#qv-query", "");
  await p.locator("#qv-query").pressSequentially(text, { delay: 15 });
}

// Fills the box at once, as a paste does.
async function paste(p, text) {
  await p.fill("#qv-query", text);
}

test("the script is plain ASCII, since it is copied into an ASCII page", () => {
  const script = fs.readFileSync(path.join(path.dirname(bin), "meta_r.txt"));
  assert.equal(script.findIndex((byte) => byte > 0x7f), -1);
});

test("the page opens without alert or redirect, from a server and from the disk", async () => {
  for (const where of WHERE) {
    const { p, dialogs, close } = await open("", where);
    // The frame's alert and its move to the list page would come while the
    // page loads; its refresh is for browsers without scripts only.
    assert.deepEqual(dialogs, []);
    assert.equal(await p.$$eval("meta[http-equiv=refresh i]", (m) => m.filter((e) => !e.closest("noscript")).length), 0);
    assert.match(p.url(), /search\.htm$/);
    assert.equal(await count(p), `${pageCount} pages indexées`);
    await close();
  }
});

test("typing finds pages, ignoring case and accents, every word required", () => fromBoth(async (p) => {
  await type(p, "ROME");
  assert.deepEqual(await results(p), ["Rome en été"]);
  await type(p, "ete");  // whole words in the title, the shorter first; a typographic apostrophe parts words
  assert.deepEqual(await results(p), ["Rome en été", "L’été indien", "Paris"]);
  await type(p, "voyage ete paris");
  assert.deepEqual(await results(p), ["Paris"]);
  await type(p, "zzz");
  assert.equal(await count(p), "Aucune page trouvée");
  await type(p, "voyage");
  assert.equal(await count(p), "2 pages trouvées");
  assert.deepEqual(await p.$$eval("#qv-results li:first-child mark", (m) => m.map((x) => x.textContent)),
                   ["voyage"]);
}));

test("a word typed letter by letter finds what the word pasted finds (ligatures)", () => fromBoth(async (p) => {
  for (const word of ["oeuvre", "OEUVRES", "caesar", "strasse", "boeuf"]) {
    await paste(p, word);
    const pasted = await results(p);
    assert.ok(pasted.length > 0, word);
    await type(p, word);
    assert.deepEqual(await results(p), pasted, `${word} typed`);
  }
  await paste(p, "oeuvre");
  assert.deepEqual((await results(p)).sort(), ["L’ŒUVRE d’une vie", "Oeuvre écrite", "Œuvres complètes"].sort());
  await type(p, "o");  // "o" starts "Œuvres" too
  assert.ok((await results(p)).includes("Œuvres complètes"));
}));

test("the file extension matches nothing; folder and file names do", () => fromBoth(async (p) => {
  for (const q of ["h", "ht", "htm", "html"]) {
    await type(p, q);
    assert.ok(!(await results(p)).includes("Paris"), q);
  }
  await type(p, "htm");
  assert.equal(await count(p), "Aucune page trouvée");
  await type(p, "saisons");
  assert.deepEqual(await results(p), ["L’été indien"]);
}));

test("short French words and elided articles never empty the results", () => fromBoth(async (p) => {
  await type(p, "le musée d'orsay");
  assert.deepEqual(await results(p), ["Le musée d’Orsay"]);
  await type(p, "le musée d’orsay");
  assert.deepEqual(await results(p), ["Le musée d’Orsay"]);
  await type(p, "recette du pot-au-feu");
  assert.deepEqual(await results(p), ["Le pot-au-feu de grand-mère"]);
  await type(p, "musée à paris");
  assert.deepEqual(await results(p), ["Le musée d’Orsay"]);
  await type(p, "le");  // nothing else: the short word is looked for
  assert.ok((await results(p)).includes("Le marché"));
}));

test("a page without records: typing throws nothing and says so", async () => {
  const { p, close } = await open("", "file", "search.htm", emptySite);
  assert.equal(await count(p), "0 page indexée");
  await type(p, "e");
  assert.equal(await count(p), "Aucune page trouvée");
  await type(p, "voyage");
  assert.equal(await count(p), "Aucune page trouvée");
  await close();
});

test("queries from elsewhere: Windows-1252 escapes, malformed ones, and no end of them", async () => {
  for (const where of WHERE) {
    let { p, close } = await open("?q=%E9t%E9", where);
    assert.equal(await p.inputValue("#qv-query"), "été");
    assert.deepEqual(await results(p), ["Rome en été", "L’été indien", "Paris"]);
    await close();
    ({ p, close } = await open("?q=rome%20%E9t%ZZ%", where));
    assert.equal(await p.inputValue("#qv-query"), "rome ét%ZZ%");
    await close();
    ({ p, close } = await open("?q=" + "voyage%20".repeat(1000) + "%", where));
    assert.ok((await p.inputValue("#qv-query")).length <= 200);
    assert.equal(await count(p), "2 pages trouvées");
    await close();
  }
});

test("addresses stay inside the site", async () => {
  let { p, close } = await open();
  await type(p, "piege");
  const hrefs = await p.$$eval("#qv-results a", (as) => as.map((a) => a.href));
  assert.equal(hrefs.length, 3);
  for (const href of hrefs) assert.ok(href.startsWith(`${base}/`) && !href.includes("/host"), href);
  await Promise.all([p.waitForURL((url) => decodeURIComponent(url.pathname) === "/&#46;&#46;/x.htm"),
                     p.click("text=Dossier piège")]);
  assert.match(await p.title(), /^Dossier pi/);  // the fixture page declares no charset
  await close();
  ({ p, close } = await open("", "file"));
  await type(p, "dossier");
  await Promise.all([p.waitForURL((url) => decodeURIComponent(url.pathname) === `${site}/&#46;&#46;/x.htm`),
                     p.click("text=Dossier piège")]);
  await close();
  ({ p, close } = await open("", "server", "crafted.htm"));
  await type(p, "refus");
  assert.equal(await count(p), "4 pages trouvées");
  assert.equal(await p.$$eval("#qv-results a", (as) => as.length), 0);
  await type(p, "accepte");
  assert.equal(await p.$$eval("#qv-results a", (as) => as.length), 1);
  await close();
  // The list pages name the folder as it is, and lead into it.
  ({ p, close } = await open("", "server", "all.htm"));
  const row = p.locator("tr", { hasText: "&#46;&#46; / Dossier pi" });
  const literal = (url) => decodeURIComponent(url.pathname) === "/&#46;&#46;/x.htm";
  await Promise.all([p.waitForURL(literal), row.locator("a").click()]);
  await close();
});

test("a control reference in keywords does not split the record", () => fromBoth(async (p) => {
  await type(p, "deux");
  assert.ok((await results(p)).includes("Contrôle"));
  await type(p, "trois");
  assert.deepEqual((await results(p)).sort(), ["Contrôle", "Un | deux ~ trois * quatre"].sort());
}));

test("results that share a title show their addresses; a page without title shows its name", () => fromBoth(async (p) => {
  await type(p, "nouvelle");
  assert.deepEqual(await p.$$eval("#qv-results li .qv-address", (d) => d.map((x) => x.textContent)),
                   ["club/2023/nouvelle.htm", "club/2024/nouvelle.htm"]);
  await type(p, "anonyme");
  assert.deepEqual(await results(p), ["sans-titre.htm"]);
  assert.equal(await p.textContent("#qv-results li .qv-address"), "sans-titre.htm");
}));

test("ranking: the title equal to the query, whole words, then the shorter title", () => fromBoth(async (p) => {
  await type(p, "marche");
  assert.deepEqual(await results(p), ["Marché", "Le marché", "Marché aux fleurs du dimanche", "Marchés"]);
  await type(p, "marche fleurs");
  assert.deepEqual(await results(p), ["Marché aux fleurs du dimanche", "Marché", "Le marché"]);
}));

test("records with ~ | * in names and titles are kept whole", async () => {
  const { p, close } = await open();
  await type(p, "quatre");
  assert.deepEqual(await results(p), ["Un | deux ~ trois * quatre"]);
  assert.match(await p.getAttribute("#qv-results li a", "href"), /a~b\.htm$/);
  await close();
});

test("names outside Windows-1252, apart accents, blanks and separators: found, shown and opened as they are", async () => {
  const cases = [
    { query: "osaka", title: "Voyage au Japon", path: "/\u014csaka.htm" },
    { query: "lodz", title: "Centre-ville", path: "/\u0141\u00f3d\u017a/centre.htm" },
    { query: "ete indien", title: "Saison", path: "/E\u0301te\u0301 indien.htm" },
    { query: "retrait", title: "Page en retrait", path: "/   /inner.htm" },
    { query: "tilde", title: "Tilde", path: "/x.htm~y.htm" },
    { query: "hotels rome", title: "H\u00f4tels | Rome *** 50%", path: "/hotels.htm" },
  ];
  // A site of its own, so that these pages answer no other test's query.
  const names = path.join(work, "names");
  for (const c of cases) page(c.path.slice(1), c.title, c.query, names);
  index(names, "names");
  const { server: namesServer, base: namesBase } = await serveSite(names);
  try {
    for (const where of WHERE) {
      for (const c of cases) {
        const { p, close } = await open("", where, "search.htm", names, namesBase);
        await type(p, c.query);
        assert.deepEqual(await results(p), [c.title], `${where} ${c.query}`);
        const opened = (url) => decodeURIComponent(url.pathname) === (where === "server" ? c.path : names + c.path);
        await Promise.all([p.waitForURL(opened), p.click("#qv-results li a")]);
        await close();
      }
    }
    // The list pages lead to the same files.
    for (const c of cases) {
      const { p, close } = await open("", "server", "all.htm", names, namesBase);
      const link = p.locator("tr", { hasText: c.title }).locator("a").first();
      await Promise.all([p.waitForURL((url) => decodeURIComponent(url.pathname) === c.path), link.click()]);
      await close();
    }
  } finally {
    namesServer.close();
  }
});

test("a record that looks like markup shows as text and runs nothing", () => fromBoth(async (p) => {
  await type(p, "piège");
  assert.ok((await results(p)).includes("Piège"));
  assert.match(await p.textContent("#qv-results"), /<img src=x onerror=/);
  assert.equal(await p.$$eval("#qv-results img", (i) => i.length), 0);
  assert.notEqual(await p.title(), "pwned");
}));

test("one typing error is forgiven when nothing matches; Enter then opens only a chosen result", async () => {
  const { p, close } = await open();
  await type(p, "recettte");
  assert.deepEqual((await results(p)).sort(), ["Le pot-au-feu de grand-mère", "Tarte aux pommes"]);
  assert.match(await count(p), /Résultats approchés/);
  await p.press("#qv-query", "Enter");
  // Enter opens nothing on approximate results, and says what to do instead.
  await p.waitForFunction(() => document.querySelector(".qv-count").textContent.includes("avec les fl\u00e8ches"));
  assert.match(await count(p), /Choisissez un résultat avec les flèches/);
  // Screen readers hear it too (with the count, once typing has paused).
  assert.match(await p.textContent("[role=status]"), /Choisissez un résultat avec les flèches/);
  assert.match(p.url(), /search\.htm/);
  await type(p, "voyage parsi");
  assert.deepEqual(await results(p), ["Paris"]);
  await p.press("#qv-query", "ArrowDown");
  await Promise.all([p.waitForURL(/voyages\/paris\.htm$/), p.keyboard.press("Enter")]);
  await close();
});

test("fifty results, then fifty more on request", async () => {
  const { p, close } = await open();
  await type(p, "serie");
  assert.equal((await results(p)).length, 50);
  assert.equal(await count(p), "60 pages trouvées (les 50 premières affichées)");
  // From the keyboard: the focus goes on to the first result just shown.
  await p.focus("text=Afficher plus");
  await p.keyboard.press("Enter");
  assert.equal((await results(p)).length, 60);
  assert.equal(await count(p), "60 pages trouvées");
  assert.ok(await p.isHidden("text=Afficher plus"));
  assert.equal(await p.evaluate(() => document.activeElement.closest("li") === document.querySelectorAll("#qv-results li")[50]),
               true);
  await close();
});

test("on a phone the box and the results read without zooming", async () => {
  for (const where of WHERE) {
    const context = await browser.newContext({ viewport: { width: 375, height: 740 }, isMobile: true, hasTouch: true,
                                               deviceScaleFactor: 2 });
    const p = await context.newPage();
    p.setDefaultTimeout(120000);
    await p.goto(where === "server" ? `${base}/search.htm` : `file://${site}/search.htm`);
    await p.waitForSelector("#qv-query");
    await type(p, "voyage");
    const sizes = await p.evaluate(() => ({
      scale: window.visualViewport.scale,
      width: document.documentElement.clientWidth,
      input: parseFloat(getComputedStyle(document.querySelector("#qv-query")).fontSize),
      text: parseFloat(getComputedStyle(document.querySelector("#qv-results li")).fontSize),
      links: [...document.querySelectorAll("#qv-results a")].map((a) => a.getBoundingClientRect().height),
    }));
    assert.equal(sizes.width, 375, `${where}: laid out at the phone's width`);
    assert.ok(sizes.input >= 16 && sizes.text >= 16, `${where}: ${JSON.stringify(sizes)}`);
    assert.ok(sizes.links.length > 0 && sizes.links.every((h) => h >= 44), `${where}: ${JSON.stringify(sizes)}`);
    if (where === "server") await p.screenshot({ path: path.join(path.dirname(bin), "screenshots", "search-phone.png") });
    await context.close();
  }
});

test("the page's language, and a focus marker that stands out from the page", async () => {
  const { p, close } = await open();
  assert.equal(await p.evaluate(() => document.documentElement.lang), "fr");
  await type(p, "rome");
  await p.press("#qv-query", "ArrowDown");
  // Contrast of the outline against the page, by the relative luminances.
  const ratio = await p.evaluate(() => {
    const rgb = (text) => text.match(/\d+/g).slice(0, 3).map(Number);
    const luminance = ([r, g, b]) => [r, g, b].map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    }).reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
    const outline = luminance(rgb(getComputedStyle(document.activeElement).outlineColor));
    const page = luminance(rgb(getComputedStyle(document.body).backgroundColor));
    return (Math.max(outline, page) + 0.05) / (Math.min(outline, page) + 0.05);
  });
  assert.ok(ratio >= 3, `contrast ${ratio}`);
  await close();
});

test("a page without title ranks after titled pages; an address that starts with blanks is a record", async () => {
  await withSite("ranks", [["recettes/sans titre.htm", null, undefined], ["recettes/b.htm", "Bouillon", undefined],
                           ["recettes/a.htm", "Alouette", undefined], ["        accueil.htm", "Bienvenue", undefined]],
    async (p) => {
      assert.equal(await count(p), "4 pages indexées");
      await type(p, "recettes");
      const titles = await results(p);
      assert.equal(titles[titles.length - 1], "sans titre.htm", titles.join(", "));
      await type(p, "accueil");
      assert.deepEqual(await results(p), ["Bienvenue"]);
    });
});

// A query from the address is answered as the page opens; the same query
// typed later gives the same answer.
test("the first answer and later ones agree, whatever the query", async () => {
  const answers = async (p) => {
    await answered(p);
    return p.$$eval("#qv-search .qv-count, #qv-results .qv-address", (e) => e.map((x) => x.textContent));
  };
  for (const q of ["ete", "oeuvre", "o", "OE", "marche", "le marche", "htm", "voyages", "serie 5", "nouvelle 1",
                   "musee d'orsay", "caesar", "strasse", "boeuf", "pot-au-feu", "2024", "un deux trois"]) {
    const { p, close } = await open(`?q=${encodeURIComponent(q)}`);
    const first = await answers(p);
    await type(p, q);
    assert.deepEqual(await answers(p), first, q);
    await close();
  }
});

test("?q= fills the box and runs; the address follows the query", async () => {
  const { p, close } = await open("?q=tarte");
  assert.equal(await p.inputValue("#qv-query"), "tarte");
  assert.deepEqual(await results(p), ["Tarte aux pommes"]);
  await type(p, "paris");
  await p.waitForURL(/\?q=paris$/);
  await close();
});

test("the keyboard: Enter opens the first result, the arrows move through plain links", async () => {
  let { p, close } = await open();
  await type(p, "voyage");  // keywords only: the shorter title first
  await Promise.all([p.waitForURL(/voyages\/paris\.htm$/), p.press("#qv-query", "Enter")]);
  await close();
  ({ p, close } = await open());
  await type(p, "voyage");
  await p.press("#qv-query", "ArrowDown");
  await p.keyboard.press("ArrowDown");
  assert.equal(await p.evaluate(() => document.activeElement.textContent), "Rome en été");
  await p.keyboard.press("ArrowUp");
  await p.keyboard.press("ArrowUp");
  assert.equal(await p.evaluate(() => document.activeElement.id), "qv-query");
  await p.press("#qv-query", "ArrowDown");
  await p.keyboard.press("ArrowDown");
  await Promise.all([p.waitForURL(/voyages\/rome\.htm$/), p.keyboard.press("Enter")]);
  await close();
});

test("screen readers: a labelled box, a plain list of links, the count told once typing pauses", async () => {
  const { p, close } = await open();
  assert.equal(await p.$$eval("label[for=qv-query]", (l) => l.length), 1);
  await type(p, "voyage");
  assert.equal(await p.$$eval("[role=listbox], [role=option]", (e) => e.length), 0);
  assert.equal(await p.$$eval("#qv-results > li > a", (e) => e.length), 2);
  const status = p.locator("[role=status]");
  await p.locator("#qv-query").pressSequentially(" paris", { delay: 20 });
  assert.notEqual(await status.textContent(), "1 page trouvée");  // not at every key
  await p.waitForFunction(() => document.querySelector("[role=status]").textContent === "1 page trouvée");
  await close();
});

test("French plurals and letters typed apart from digits, typed key by key", async () => {
  await withSite("forms", [["tarte1.htm", "Tarte aux pommes"], ["tarte2.htm", "Les tartes de Mamie"],
                           ["cheval1.htm", "Un cheval blanc"], ["cheval2.htm", "Chevaux de Camargue"],
                           ["chateau.htm", "Les châteaux de la Loire"], ["gr1.htm", "Le GR20 en 15 jours"],
                           ["gr2.htm", "Sur le GR 20"]],
    async (p, where) => {
      // clang-format off
      for (const [query, expected] of [
        ["tartes", ["Les tartes de Mamie", "Tarte aux pommes"]],
        ["chevaux", ["Chevaux de Camargue", "Un cheval blanc"]],
        ["cheval", ["Un cheval blanc", "Chevaux de Camargue"]],
        ["chateau", ["Les châteaux de la Loire"]],
        ["gr 20", ["Sur le GR 20", "Le GR20 en 15 jours"]],
        ["gr20", ["Sur le GR 20", "Le GR20 en 15 jours"]]]) {
        await type(p, query);
        assert.deepEqual(await results(p), expected, `${query} (${where})`);
      }
      // clang-format on
      assert.equal(await p.textContent("#qv-results mark"), "GR20");
    });
});

// A large site opened with a query in its address: the box says it is
// searching while the word index is built a step at a time, then answers;
// the answer is the one typed later.
test("a large site opened with a query: searching is said, then the answer comes", async () => {
  const real = fs.readFileSync(path.join(site, "search.htm"), "latin1");
  const from = real.indexOf('name="list" value="') + 'name="list" value="'.length;
  const records = Array.from({ length: 60000 }, (_, i) => `grand\\p${i}.htm~Page ${i} confiture ${i % 7 ? "fraises" : "abricots"}|confitures, ${i}*`);
  fs.writeFileSync(path.join(site, "grand.htm"), real.slice(0, from) + records.join("\r\n") + real.slice(real.indexOf('">', from)), "latin1");
  const p = await browser.newPage();
  p.setDefaultTimeout(120000);
  await p.addInitScript(() => {
    window.seen = [];
    new MutationObserver(() => {
      const count = document.querySelector("#qv-search .qv-count");
      if (count && count.textContent && window.seen.at(-1) !== count.textContent) window.seen.push(count.textContent);
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await p.goto(`${base}/grand.htm?q=${encodeURIComponent("confitture abricots 700")}`);
  await p.waitForFunction(() => /trouv/.test(document.querySelector(".qv-count").textContent));
  const seen = await p.evaluate(() => window.seen);
  assert.equal(seen[0], "Recherche\u2026");
  const first = await results(p);
  assert.deepEqual(first, ["Page 700 confiture abricots", "Page 7000 confiture abricots"].concat(first.slice(2)));
  await type(p, "confitture abricots 700");
  assert.deepEqual(await results(p), first);
  await p.close();
});

test("the notice for browsers of another age shows only where the script does not run", async () => {
  const notice = "Ce moteur ne fonctionne qu";
  const shown = (p) => p.evaluate((start) => [...document.querySelectorAll("center")]
    .filter((c) => c.textContent.startsWith(start)).map((c) => c.checkVisibility()), notice);
  await fromBoth(async (p) => assert.deepEqual(await shown(p), [false]));
  const context = await browser.newContext({ javaScriptEnabled: false });
  try {
    for (const url of [`${base}/search.htm`, `file://${site}/search.htm`]) {
      const p = await context.newPage();
      await p.goto(url);
      assert.deepEqual(await shown(p), [true], url);
    }
  } finally {
    await context.close();
  }
});

test("a name written as one word is found by its parts, its part marked", () => fromBoth(async (p) => {
  await type(p, "heredis");
  assert.deepEqual(await results(p), ["Page Griot2GedHeredis"]);
  assert.deepEqual(await p.$$eval("#qv-results li:first-child mark", (m) => m.map((x) => x.textContent)),
                   ["Griot2GedHeredis"]);
  await type(p, "string split");
  assert.deepEqual(await results(p), ["StringSplit"]);
  await type(p, "stringsplit");
  assert.deepEqual(await results(p), ["StringSplit"]);
}));

test("when no page holds every word, those holding the most come, the words they lack struck", () => fromBoth(async (p) => {
  await type(p, "caracteres ascii");
  assert.deepEqual(await results(p), ["Table ASCII"]);
  assert.match(await count(p), /^1 page trouvée — Résultats partiels : aucun résultat ne contient tous les mots$/);
  assert.deepEqual(await p.$$eval("#qv-results li:first-child .qv-missing s", (s) => s.map((x) => x.textContent)),
                   ["caracteres"]);
}));
