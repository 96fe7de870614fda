// Times the search page of a large site in chromium: how long until the search
// box is shown and answers, and how long a query takes. For comparison, the
// same page with the search script replaced by one line that notes the time:
// what the browser alone needs to load and parse the page. Usage:
//   node bench/search_bench.mjs SEARCH_PAGE_FILE
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const file = process.argv[2];
const runs = Number(process.env.RUNS || 5);
const TRIES = 5;
// A fresh browser for each load, the bare page and the real one in turn, so
// that no load pays for what an earlier one left behind.
// The page itself holds no timing hooks: the bench injects its own, noting
// when the box appears and when it first shows a count (it answers).
async function load(url) {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking"],
  });
  const page = await browser.newPage();
  await page.addInitScript(() => {
    // Every task of 50 ms or more (the browser's own measure), in the order they ended.
    window.benchLong = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.benchLong.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: "longtask", buffered: true });
    new MutationObserver(() => {
      if (!window.benchShown && document.getElementById("qv-query")) window.benchShown = performance.now();
      const count = document.querySelector("#qv-search .qv-count");
      if (!window.benchReady && count && count.textContent) window.benchReady = performance.now();
      if (!window.benchFound && count && /trouv/.test(count.textContent)) window.benchFound = performance.now();
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await page.goto(url, { waitUntil: "domcontentloaded" });
  return { browser, page };
}
// A whole query put in the box at once: the time until its results are in the
// page (an answer that forgives a typing error comes in a task of its own).
const timeQuery = (page, text) => page.evaluate(async (text) => {
  const input = document.getElementById("qv-query");
  const count = document.querySelector("#qv-search .qv-count");
  const t0 = performance.now();
  input.value = text;
  input.dispatchEvent(new Event("input"));
  await new Promise((resolve) => {
    if (count.textContent !== "Recherche\u2026") return resolve();
    const watch = new MutationObserver(() => {
      if (count.textContent !== "Recherche\u2026") {
        watch.disconnect();
        resolve();
      }
    });
    watch.observe(count, { childList: true, characterData: true, subtree: true });
  });
  return performance.now() - t0;
}, text);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The page without the search script: from the style sheet to the end of the
// script, one element that notes when the parser reached it.
const bare = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-search-bench-")), "bare.htm");
{
  const page = fs.readFileSync(file, "latin1");
  const from = page.indexOf("<style>");
  const to = page.indexOf("</script>", page.indexOf('<div id="qv-search">')) + "</script>".length;
  fs.writeFileSync(bare, page.slice(0, from) +
    '<div id="qv-search"></div><script>window.benchParsed = performance.now()</script>' + page.slice(to), "latin1");
}
const floor = [];
const shown = [];
const ready = [];
const query = {};
const typed = {};
// Opened from a shared link whose query holds a typing error: when the
// answer comes, and the longest task from the start of the box on (the
// bare page's longest, for comparison).
const linked = [];
const linkedLong = [];
const bareLong = [];
const linkQuery = "recettte de pommes";
const queries = ["e", "mu", "voyage", "oeuvre", "musee ete", "chateau riviere marche", "chateau riviere zzzz",
                 "page12345", "recettte", "pagf"];
for (let run = 0; run < runs; run++) {
  {
    const { browser, page } = await load(`file://${bare}`);
    await page.waitForFunction(() => window.benchParsed, null, { timeout: 60000 });
    floor.push(Math.round(await page.evaluate(() => window.benchParsed)));
    await page.waitForTimeout(1000);
    bareLong.push(Math.round(await page.evaluate(() => Math.max(0, ...window.benchLong.map((e) => e.ms)))));
    await browser.close();
  }
  {
    const { browser, page } = await load(`file://${file}?q=${encodeURIComponent(linkQuery)}`);
    await page.waitForFunction(() => window.benchFound, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    const { found, shownAt, long } = await page.evaluate(() => ({
      found: window.benchFound, shownAt: window.benchShown, long: window.benchLong }));
    linked.push(Math.round(found - shownAt));
    // The tasks that ended after the box was made (the one that made it too).
    linkedLong.push(Math.round(Math.max(0, ...long.filter((e) => e.start + e.ms >= shownAt).map((e) => e.ms))));
    await browser.close();
  }
  const { browser, page } = await load(`file://${file}`);
  await page.waitForFunction(() => window.benchReady, null, { timeout: 60000 });
  shown.push(Math.round(await page.evaluate(() => window.benchShown)));
  ready.push(Math.round(await page.evaluate(() => window.benchReady)));
  await page.waitForTimeout(3000);  // the word index built
  // Each query several times in turn (a query's time varies by half from
  // one try to the next on a busy machine): the median of a run's tries.
  // Each from an empty box, so that no query pays for taking away the
  // results of the one before.
  const tries = {};
  for (let t = 0; t < TRIES; t++) {
    for (const q of queries) {
      await timeQuery(page, "");
      (tries[q] ||= []).push(await timeQuery(page, q));
    }
  }
  for (const q of queries) (query[q] ||= []).push(median(tries[q]));
  // Typed a letter at a time, as a visitor does: the slowest keystroke.
  for (const q of queries) {
    let slowest = 0;
    for (let i = 1; i <= q.length; i++) slowest = Math.max(slowest, await timeQuery(page, q.slice(0, i)));
    await timeQuery(page, "");
    (typed[q] ||= []).push(slowest);
  }
  await browser.close();
}
fs.rmSync(path.dirname(bare), { recursive: true, force: true });
const line = (name, v) => console.log(`${name} median ${median(v)} ms (runs: ${v.join(", ")})`);
line("browser alone, page parsed: ", floor);
line("search box shown:           ", shown);
line("search box answers:         ", ready);
console.log(`from box shown to its first answer: median ${
  median(ready.map((r, i) => r - shown[i]))} ms`);
line(`?q=${linkQuery}, from box shown to the answer:`, linked);
line(`  longest task from the box on (50 ms or more, else 0):`, linkedLong);
line("  longest task of the browser alone:                 ", bareLong);
console.log(`query: whole query at once, median of the runs (slowest run), a run's the median of ${TRIES} tries |` +
            " typed a letter at a time, slowest keystroke: median (max)");
for (const q of queries) {
  const [a, b] = [query[q], typed[q]];
  console.log(`  "${q}": ${median(a).toFixed(1)} (${Math.max(...a).toFixed(1)}) ms | ` +
              `${median(b).toFixed(1)} (${Math.max(...b).toFixed(1)}) ms`);
}
