// Browser tests of the search in the pages' text (TEXTE=1): a fixture site
// indexed by the real binary (QUORVO_BIN), its search page opened in Debian's
// chromium from a local server and from the disk, queries typed key by key.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { indexSite, launchBrowser, serveSite } from "./browser.mjs";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-text-"));
const site = path.join(work, "site");
const plain = path.join(work, "plain");
const framed = path.join(work, "framed");
let browser;
let server;
let base;

const DAY = 86400 * 1000;
// A page of `bytes` (a Buffer or UTF-8 text) dated `days` back.
function page(dir, file, bytes, days = 1) {
  const full = path.join(dir, file);
  fs.mkdirSync(path.dirname(full), { recursive: true });
  fs.writeFileSync(full, bytes);
  const when = new Date(Date.now() - days * DAY);
  fs.utimesSync(full, when, when);
}
const html = (title, body, head = "") =>
  `<HTML>\r\n<HEAD>\r\n${head}<TITLE>${title}</TITLE>\r\n</HEAD>\r\n<BODY>\r\n${body}\r\n</BODY>\r\n</HTML>\r\n`;

function makeSite(dir) {
  page(dir, "histoire/moulin.htm", html("Le vieux moulin",
    "<H1>Le moulin</H1><P>Au bord du ruisseau, la roue &agrave; aubes tournait encore en 1923 ; " +
    "<!-- pas ce commentaire: zeppelin --><SCRIPT>var girafe = 1;</SCRIPT><STYLE>p { color: red }</STYLE>" +
    "le meunier y moulait le bl&eacute; des fermes voisines.</P>"));
  // Windows-1252 bytes, without a declaration: "châtaigniers", "forêt".
  page(dir, "nature/bois.htm", Buffer.from(html("Promenade",
    "<P>Sous les ch\u00e2taigniers de la for\u00eat, un sentier m\u00e8ne \u00e0 la source.</P>"), "latin1"));
  // UTF-8, declared.
  page(dir, "nature/etang.htm", html("L\u2019\u00e9tang",
    "<P>Les libellules survolent l\u2019\u00e9tang pr\u00e8s des n\u00e9nuphars.</P>",
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"));
  // Older than any record, and a .html page.
  page(dir, "archives/grenier.htm", html("Souvenirs", "<P>Dans le grenier poussi\u00e9reux dormait une malle de cuir.</P>"), 700);
  page(dir, "projets/lanterne.html", html("Projet", "<P>Une lanterne magique projetait des images peintes.</P>"));
  page(dir, "recettes/tarte.htm", html("Tarte aux pommes", "<P>Beurre, farine, sucre.</P>"));
  page(dir, "recettes/crumble.htm", html("Dessert", "<P>Un crumble de pommes caram&eacute;lis&eacute;es.</P>"), 700);
}

before(async () => {
  makeSite(site);
  makeSite(plain);
  indexSite(path.join(work, "prog"), site, { TEXTE: "1" });
  indexSite(path.join(work, "prog-plain"), plain);
  // A site of today with a frameset: its menu is a frame part.
  page(framed, "index.htm", html("Accueil", "<P>Bienvenue.</P>"));
  page(framed, "club.htm", "<HTML><HEAD><TITLE>Le club</TITLE></HEAD>\r\n" +
    "<FRAMESET COLS=\"20%,*\"><FRAME SRC=\"menu.htm\"><FRAME SRC=\"index.htm\"></FRAMESET></HTML>\r\n");
  page(framed, "menu.htm", html("Menu", "<P>Horaires de la piscine et tarifs des licences.</P>"));
  indexSite(path.join(work, "prog-framed"), framed, { TEXTE: "1", ACTUEL: "1" });
  browser = await launchBrowser();
  ({ server, base } = await serveSite(site));
});
after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

const WHERE = ["server", "file"];
// Opens the search page; `allowed`: console errors that may come (a missing
// shard). close() fails on any other.
async function open(where, dir = site, allowed = () => false) {
  const p = await browser.newPage();
  p.setDefaultTimeout(60000);
  const errors = [];
  p.on("pageerror", (e) => errors.push(String(e)));
  // The frame's picture (images/domaine.gif) is not in the fixture site; a
  // file of the text index that does not load is an error (unless allowed).
  p.on("console", (m) => {
    if (m.type() === "error" && !m.text().startsWith("Failed to load resource")) errors.push(m.text());
  });
  p.on("response", (r) => { if (r.status() >= 400 && r.url().includes("-texte/") && !allowed(r.url())) errors.push(r.url()); });
  p.on("requestfailed", (r) => { if (r.url().includes("-texte/") && !allowed(r.url())) errors.push(r.url()); });
  await p.goto(where === "server" ? `${base}/search.htm` : `file://${dir}/search.htm`);
  await p.waitForSelector("#qv-query");
  return { p, close: async () => { await p.close(); assert.deepEqual(errors, [], "console errors"); } };
}
// Types `text` key by key, then waits for the answer to it.
async function type(p, text) {
  await p.fill("#qv-query", "");
  await p.type("#qv-query", text);
  await p.waitForFunction(() => {
    const count = document.querySelector("#qv-search .qv-count").textContent;
    return count && count !== "Recherche\u2026";
  });
}
// The first result shown, of the records or of the text (a page whose
// record holds some of the words comes once, where it ranks).
async function firstHref(p) {
  await p.waitForSelector("#qv-results li, #qv-text-results li");
  return p.$eval("#qv-results li, #qv-text-results li", (li) => li.querySelector("a").getAttribute("href"));
}
const textResults = (p) => p.$$eval("#qv-text-results li", (items) => items.map((li) => ({
  href: li.querySelector("a").getAttribute("href"),
  title: li.querySelector("a").textContent,
  marked: [...li.querySelectorAll(".qv-excerpt mark")].map((m) => m.textContent),
  excerpt: li.querySelector(".qv-excerpt").textContent,
})));

test("a phrase only a page's text holds finds it, its words marked in the excerpt", async () => {
  for (const where of WHERE) {
    const { p, close } = await open(where);
    await type(p, "roue a aubes tournait");
    await p.waitForSelector("#qv-text-results li");
    const [first] = await textResults(p);
    assert.equal(first.href, "histoire/moulin.htm", where);
    assert.equal(first.title, "Le vieux moulin");
    assert.deepEqual(first.marked, ["roue", "aubes", "tournait"], where);
    assert.match(first.excerpt, /roue à aubes tournait encore/);
    // The comment, script and style are not text.
    for (const hidden of ["zeppelin", "girafe", "color"]) {
      await type(p, hidden);
      assert.deepEqual(await textResults(p), [], `${where}: ${hidden}`);
    }
    await close();
  }
});

test("Windows-1252 and UTF-8 pages, accents typed or not, a typing error, a plural, a prefix", async () => {
  const cases = [
    ["chataigniers foret", "nature/bois.htm"],
    ["châtaignier", "nature/bois.htm"],
    ["libellule nenuphar", "nature/etang.htm"],
    ["libelulles", "nature/etang.htm"],
    ["l'étang nénu", "nature/etang.htm"],
  ];
  for (const where of WHERE) {
    const { p, close } = await open(where);
    for (const [query, href] of cases) {
      await type(p, query);
      assert.equal(await firstHref(p), href, `${where}: ${query}`);
    }
    await close();
  }
});

test("a page dated 700 days back and a .html page are found by their text", async () => {
  for (const where of WHERE) {
    const { p, close } = await open(where);
    for (const [query, href] of [["grenier poussiereux", "archives/grenier.htm"], ["lanterne magique", "projets/lanterne.html"]]) {
      await type(p, query);
      await p.waitForSelector("#qv-text-results li");
      assert.equal((await textResults(p))[0].href, href, `${where}: ${query}`);
    }
    await close();
  }
});

test("the records' answers come first, and a page is not shown twice", async () => {
  const { p, close } = await open("server");
  await type(p, "tarte");
  await p.waitForFunction(() => document.querySelectorAll("#qv-results li").length > 0);
  const records = await p.$$eval("#qv-results li a", (a) => a.map((x) => x.getAttribute("href")));
  assert.deepEqual(records, ["recettes/tarte.htm"]);
  assert.deepEqual((await textResults(p)).map((r) => r.href), []);
  await close();
});

test("records holding only some of the words come after the pages whose text holds them all, each page once", async () => {
  const all = (p) => p.$$eval("#qv-results li a, #qv-text-results li a, #qv-text-more li a",
                              (a) => a.map((x) => `${x.closest("ol").id} ${x.getAttribute("href")}`));
  const cases = [
    // The record holds "pommes" only; the old page's text holds both.
    ["pommes caramelisees", ["qv-text-results recettes/crumble.htm", "qv-results recettes/tarte.htm"]],
    // The record's page holds them all in its text: it comes there, once.
    ["pommes beurre sucre", ["qv-text-results recettes/tarte.htm", "qv-text-more recettes/crumble.htm"]],
  ];
  for (const where of WHERE) {
    const { p, close } = await open(where);
    for (const [query, expected] of cases) {
      await type(p, query);
      await p.waitForFunction((n) => document.querySelectorAll("#qv-text-results li, #qv-text-more li").length +
                                     document.querySelectorAll("#qv-results li").length === n, expected.length);
      assert.deepEqual(await all(p), expected, `${where}: ${query}`);
    }
    await close();
  }
});

test("a missing shard leaves the records' answers working", async () => {
  const dir = path.join(work, "missing");
  fs.cpSync(site, dir, { recursive: true });
  const folder = path.join(dir, "search-texte");
  for (const name of fs.readdirSync(folder)) if (/-w-(mo|ta)\.js$/.test(name)) fs.rmSync(path.join(folder, name));
  const { p, close } = await open("file", dir, (url) => /-w-(mo|ta)\.js$/.test(url));
  for (const [query, href] of [["moulin", "histoire/moulin.htm"], ["tarte", "recettes/tarte.htm"]]) {
    await type(p, query);
    await p.waitForFunction(() => document.querySelectorAll("#qv-results li").length > 0);
    assert.equal(await p.$eval("#qv-results li a", (a) => a.getAttribute("href")), href);
  }
  // A word of another shard is still found by its text.
  await type(p, "libellules");
  await p.waitForSelector("#qv-text-results li");
  assert.equal((await textResults(p))[0].href, "nature/etang.htm");
  await close();
});

test("a frame part's words lead to the page that frames it", async () => {
  const { p, close } = await open("file", framed);
  await type(p, "horaires piscine");
  await p.waitForSelector("#qv-text-results li");
  const [first, ...rest] = await textResults(p);
  assert.equal(first.href, "club.htm");
  assert.equal(first.title, "Le club");
  assert.match(first.excerpt, /Horaires de la piscine/);
  assert.deepEqual(rest, []);
  await close();
});

test("without TEXTE the page is as it was: no text index, nothing loaded", async () => {
  assert.equal(fs.existsSync(path.join(plain, "search-texte")), false);
  assert.equal(fs.readFileSync(path.join(plain, "search.htm"), "latin1").includes("id=\"qv-texte\""), false);
  const { p, close } = await open("file", plain);
  await type(p, "roue aubes");
  assert.equal(await p.$eval("#qv-search .qv-count", (c) => c.textContent), "Aucune page trouv\u00e9e");
  assert.equal(await p.$$eval("script[src]", (s) => s.length), 0);
  await close();
});
