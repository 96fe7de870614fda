// Times the search page of a large site in chromium: how long until the search
// box is ready, and how long a query takes. Usage:
//   node bench/search_bench.mjs SEARCH_PAGE_FILE
import { chromium } from "playwright-core";

const file = process.argv[2];
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking"],
});
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const shown = [];
const ready = [];
const complete = [];
const query = {};
const queries = ["e", "mu", "voyage", "musee ete", "chateau riviere marche", "page12345", "recettte"];
for (let run = 0; run < 5; run++) {
  const page = await browser.newPage();
    await page.goto(`file://${file}`, { waitUntil: "domcontentloaded" });
  await page.waitForSelector("#qv-search[data-complete]", { timeout: 60000 });
  shown.push(Number(await page.getAttribute("#qv-search", "data-shown")));
  ready.push(Number(await page.getAttribute("#qv-search", "data-ready")));
  complete.push(Number(await page.getAttribute("#qv-search", "data-complete")));
  for (const q of queries) {
    const ms = await page.evaluate((text) => {
      const input = document.getElementById("qv-query");
      const t0 = performance.now();
      input.value = text;
      input.dispatchEvent(new Event("input"));
      return performance.now() - t0;
    }, q);
    (query[q] ||= []).push(ms);
  }
  await page.close();
}
console.log(`search box shown: median ${median(shown)} ms (runs: ${shown.join(", ")})`);
console.log(`searchable:       median ${median(ready)} ms (runs: ${ready.join(", ")})`);
console.log(`all parsed, typo words ready: median ${median(complete)} ms (runs: ${complete.join(", ")})`);
for (const q of queries) console.log(`query "${q}": median ${median(query[q]).toFixed(1)} ms`);
await browser.close();
