// Browser tests of the search page: a fixture site is indexed by the real
// binary (QUORVO_BIN), then Debian's chromium opens the page written.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const bin = process.env.QUORVO_BIN;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-browser-"));
const site = path.join(work, "site");
let browser;
let server;
let base;

function page(file, title, keywords) {
  const meta = keywords === undefined ? "" : `<META NAME="KEYWORDS" CONTENT="${keywords}">\r\n`;
  const full = path.join(site, file);
  fs.mkdirSync(path.dirname(full), { recursive: true });
  fs.writeFileSync(full, `<HTML>\r\n<HEAD>\r\n<TITLE>${title}</TITLE>\r\n${meta}</HEAD>\r\n<BODY></BODY>\r\n</HTML>\r\n`);
}

before(async () => {
  const prog = path.join(work, "prog");
  fs.mkdirSync(prog, { recursive: true });
  fs.copyFileSync(bin, path.join(prog, "quorvo"));
  fs.chmodSync(path.join(prog, "quorvo"), 0o755);
  fs.copyFileSync(path.join(path.dirname(bin), "meta_r.txt"), path.join(prog, "meta_r.txt"));
  page("voyages/rome.htm", "Rome en été", "voyage, Italie");
  page("voyages/paris.htm", "Paris", "voyage, France, été");
  page("recettes/tarte.htm", "Tarte aux pommes", "recette, dessert");
  page("oeuvre.htm", "Œuvres complètes", "livres");
  page("saisons/lete.htm", "L’été indien", "automne");
  page("a~b.htm", "Un | deux ~ trois * quatre");
  page("piege.htm", "Piège", "<img src=x onerror=document.title='pwned'//\"");
  fs.writeFileSync(path.join(prog, "quorvo.INI"),
    `SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=${site}\\\r\n` +
    "IMAGES=1\r\nFRAME=0\r\nJAVA=1\r\nSOUND=1\r\nPERSO=\r\nLIBRE=\r\nACTIF=0\r\n");
  const env = { ...process.env, TZ: "UTC" };
  for (const name of ["DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"]) delete env[name];
  execFileSync(path.join(prog, "quorvo"), ["/auto"], { stdio: "pipe", env });

  server = http.createServer((req, res) => {
    const file = path.join(site, decodeURIComponent(new URL(req.url, "http://x").pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": "text/html" });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-quic"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function open(query = "", where = base) {
  const p = await browser.newPage();
  p.setDefaultTimeout(5000);
  const dialogs = [];
  p.on("dialog", (d) => { dialogs.push(d.message()); d.dismiss(); });
  const url = where === base ? `${base}/search.htm${query}` : `file://${site}/search.htm${query}`;
  await p.goto(url);
  await p.waitForSelector("#qv-query");
  return { p, dialogs };
}

async function results(p) {
  return p.$$eval("#qv-results li a", (as) => as.map((a) => a.textContent));
}

async function type(p, text) {
  await p.fill("#qv-query", "");
  await p.type("#qv-query", text);
}

test("the script is plain ASCII, since it is copied into a Windows-1252 page", () => {
  const script = fs.readFileSync(path.join(path.dirname(bin), "meta_r.txt"));
  assert.equal(script.findIndex((byte) => byte > 0x7f), -1);
});

test("the page opens without alert or redirect, from a server and from the disk", async () => {
  for (const where of [base, "file"]) {
    const { p, dialogs } = await open("", where);
    await p.waitForTimeout(1300);  // longer than the no-script refresh
    assert.deepEqual(dialogs, []);
    assert.match(p.url(), /search\.htm$/);
    assert.match(await p.textContent(".qv-count"), /7 pages index/);
    await p.close();
  }
});

test("typing finds pages, ignoring case and accents, every word required", async () => {
  const { p } = await open();
  await type(p, "ROME");
  assert.deepEqual(await results(p), ["Rome en été"]);
  await type(p, "ete");  // title matches first; a typographic apostrophe parts words
  assert.deepEqual(await results(p), ["L’été indien", "Rome en été", "Paris"]);
  await type(p, "oeuvres");
  assert.deepEqual(await results(p), ["Œuvres complètes"]);
  await p.waitForSelector("#qv-search[data-complete]", { state: "attached" });
  await type(p, "i");  // one letter: title, then keywords, then the link
  assert.deepEqual(await results(p), ["L’été indien", "Piège", "Rome en été"]);
  await type(p, "p");
  assert.deepEqual(await results(p), ["Piège", "Tarte aux pommes", "Paris"]);
  await type(p, "voyage ete paris");
  assert.deepEqual(await results(p), ["Paris"]);
  await type(p, "zzz");
  assert.equal(await p.textContent(".qv-count"), "Aucune page trouvée");
  await type(p, "voyage");
  assert.equal(await p.textContent(".qv-count"), "2 pages trouvées");
  assert.deepEqual(await p.$$eval("#qv-results li:first-child mark", (m) => m.map((x) => x.textContent)),
                   ["voyage"]);
  await p.close();
});

test("one typing error is forgiven when nothing matches, and said", async () => {
  const { p } = await open();
  await type(p, "recettte");
  assert.deepEqual(await results(p), ["Tarte aux pommes"]);
  assert.match(await p.textContent(".qv-count"), /Résultats approchés/);
  await type(p, "voyage parsi");  // the mistyped word among right ones
  assert.deepEqual(await results(p), ["Paris"]);
  assert.match(await p.textContent(".qv-count"), /^1 page trouvée — Résultats approchés/);
  await type(p, "voyage");
  assert.doesNotMatch(await p.textContent(".qv-count"), /approchés/);
  await type(p, "pommes trte");  // "trt" found nothing, "trte" is one letter away from "tarte"
  assert.deepEqual(await results(p), ["Tarte aux pommes"]);
  await p.close();
});

test("records with ~ | * in names and titles are kept whole", async () => {
  const { p } = await open();
  await type(p, "quatre");
  assert.deepEqual(await results(p), ["Un | deux ~ trois * quatre"]);
  assert.match(await p.getAttribute("#qv-results li a", "href"), /a~b\.htm$/);
  await p.close();
});

test("a record that looks like markup shows as text and runs nothing", async () => {
  const { p } = await open();
  await type(p, "piege");
  assert.deepEqual(await results(p), ["Piège"]);
  assert.match(await p.textContent("#qv-results .qv-keywords"), /<img src=x onerror=/);
  assert.equal(await p.$$eval("#qv-results img", (i) => i.length), 0);
  assert.notEqual(await p.title(), "pwned");
  await p.close();
});

test("?q= fills the box and runs; the address follows the query", async () => {
  const { p } = await open("?q=tarte");
  assert.equal(await p.inputValue("#qv-query"), "tarte");
  assert.deepEqual(await results(p), ["Tarte aux pommes"]);
  await type(p, "paris");
  await p.waitForURL(/\?q=paris$/);
  await p.close();
});

test("Enter opens the first result; arrows move through the results", async () => {
  let { p } = await open();
  await type(p, "voyage");  // two pages, in path order
  await Promise.all([p.waitForURL(/voyages\/paris\.htm$/), p.press("#qv-query", "Enter")]);
  await p.close();
  ({ p } = await open());
  await type(p, "voyage");
  await p.press("#qv-query", "ArrowDown");
  await p.press("#qv-query", "ArrowDown");
  assert.equal(await p.getAttribute("#qv-results li:nth-child(2)", "aria-selected"), "true");
  await Promise.all([p.waitForURL(/voyages\/rome\.htm$/), p.press("#qv-query", "Enter")]);
  await p.close();
});
