// The three pages of the example site, served with each charset a web server
// may announce: the visible text is the same each time, accents right, and a
// link to a page with an accented file name opens it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { copyExampleSite, indexSite, launchBrowser, serveSite } from "./browser.mjs";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-charset-"));
const site = path.join(work, "site");
const headers = { utf8: "text/html; charset=utf-8", cp1252: "text/html; charset=windows-1252", none: "text/html" };
let browser;
let server;
let base;

before(async () => {
  copyExampleSite(site);
  indexSite(path.join(work, "prog"), site,
            { PERSO: "cgi-bin", LIBRE: "<CENTER>Le site de démonstration</CENTER>", ACTIF: "1" });

  // /utf8/..., /cp1252/... and /none/... serve the site with that header.
  ({ server, base } = await serveSite(site, (mode) => (mode in headers ? headers[mode] : null)));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function visibleText(mode, page) {
  const p = await browser.newPage();
  await p.goto(`${base}/${mode}/${page}`);
  // The search page's status line for screen readers fills once typing
  // pauses: the text is read when it has, however slow the machine.
  await p.waitForFunction(() => {
    const status = document.querySelector("#qv-search [role=status]");
    return !document.querySelector("#qv-search") || (status && status.textContent !== "");
  }, null, { timeout: 0 });
  const text = await p.evaluate(() => document.body.innerText);
  await p.close();
  return text;
}

test("the pages are plain ASCII", () => {
  for (const page of ["recent.htm", "all.htm", "search.htm"]) {
    const bytes = fs.readFileSync(path.join(site, page));
    assert.equal(bytes.findIndex((b) => b > 0x7f), -1, page);
  }
});

test("the visible text is the same under every charset, accents right", async () => {
  const expected = {
    "recent.htm": ["Nouvelles pages (ou modifiées)", "Modifié le", "Crêpes de la Chandeleur",
                   "Le site de démonstration", "% de pages mises à jour !"],
    "all.htm": ["Modifié le", "Rome, la ville éternelle", "Crêpes de la Chandeleur", "pages indexées !"],
    "search.htm": ["Mis à jour le", "Le site de démonstration"],
  };
  for (const [page, words] of Object.entries(expected)) {
    const texts = {};
    for (const mode of Object.keys(headers)) texts[mode] = await visibleText(mode, page);
    assert.equal(texts.cp1252, texts.utf8, `${page}: windows-1252 and utf-8`);
    assert.equal(texts.none, texts.utf8, `${page}: no charset and utf-8`);
    for (const word of words) assert.ok(texts.utf8.includes(word), `${page}: "${word}" in ${texts.utf8}`);
    assert.doesNotMatch(texts.utf8, /\uFFFD|Ã/, page);
  }
});

test("a link to an accented file name opens that page, under every charset", async () => {
  for (const mode of Object.keys(headers)) {
    for (const page of ["recent.htm", "all.htm"]) {
      const p = await browser.newPage();
      await p.goto(`${base}/${mode}/${page}`);
      await Promise.all([p.waitForURL(/cr%C3%AApes\.htm$/), p.click("text=crêpes")]);
      // The target is a UTF-8 page: under a wrong header only its own accents suffer.
      assert.match(await p.title(), /Chandeleur/, `${mode} ${page}`);
      await p.close();
    }
    const p = await browser.newPage();
    await p.goto(`${base}/${mode}/search.htm`);
    await p.waitForSelector("#qv-query");
    await p.type("#qv-query", "chandeleur");
    await Promise.all([p.waitForURL(/cr%C3%AApes\.htm$/), p.press("#qv-query", "Enter")]);
    assert.match(await p.title(), /Chandeleur/, `${mode} search.htm`);
    await p.close();
  }
});
