// The search in the pages' text on real sites: each visitor query of a
// queries file typed key by key into the search page of its site (written
// with TEXTE=1), in chromium, from the disk or from a local server; where
// the intended page comes (records' answers first, then the text's). Also
// the bytes of the shards each query loaded and the long tasks (50 ms or
// more) that started once the last of them was loaded (its script run).
// Usage:
//   node bench/text_bench.mjs QUERIES_JSON SITES_DIR file|URL_OF_SITES_DIR
import fs from "node:fs";
import { chromium } from "playwright-core";

const [queriesFile, sitesDir, where] = process.argv.slice(2);
const queries = JSON.parse(fs.readFileSync(queriesFile, "utf8"));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking"],
});
const median = (v) => (v.length ? [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)] : 0);
const rows = [];
for (const q of queries) {
  const p = await browser.newPage();
  let shardBytes = 0;
  p.on("response", async (r) => {
    if (!/-texte\/[0-9a-z]+-[wd]-/.test(r.url())) return;
    try { shardBytes += (await r.body()).length; } catch { /* gone */ }
  });
  await p.addInitScript(() => {
    window.benchLong = [];
    window.benchShardsAt = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.benchLong.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: "longtask", buffered: true });
    // A shard's script has run when its load event comes.
    document.addEventListener("load", (e) => {
      const src = e.target && e.target.tagName === "SCRIPT" ? e.target.src : "";
      if (/-texte\/([0-9a-z]+-[wd]-|index\.js)/.test(src)) window.benchShardsAt = performance.now();
    }, true);
  });
  const url = where === "file" ? `file://${sitesDir}/${q.site}/search.htm` : `${where}/${q.site}/search.htm`;
  await p.goto(url);
  await p.waitForSelector("#qv-query");
  await p.type("#qv-query", q.query, { delay: 30 });
  // The answer: the count no longer searching, and no shard pending for a while.
  await p.waitForFunction(() => {
    const c = document.querySelector("#qv-search .qv-count").textContent;
    return c && c !== "Recherche\u2026";
  }, null, { timeout: 60000 });
  await p.waitForLoadState("networkidle");
  await p.waitForTimeout(150);
  const loadedAt = await p.evaluate(() => window.benchShardsAt);
  const hrefs = await p.$$eval("#qv-results li a, #qv-text-results li a, #qv-text-more li a", (a) => a.map((x) => x.getAttribute("href")));
  const long = await p.evaluate(() => window.benchLong);
  const wanted = [q.page, ...(q.also || [])];
  const rank = hrefs.map((h) => decodeURIComponent(h)).findIndex((h) => wanted.includes(h)) + 1;
  rows.push({ id: q.id, site: q.site, kind: q.kind, source: q.source, query: q.query, rank, shardBytes,
              longAfter: long.filter((t) => t.start >= loadedAt).map((t) => Math.round(t.ms)) });
  await p.close();
}
await browser.close();
const first = rows.filter((r) => r.rank === 1).length, ten = rows.filter((r) => r.rank >= 1 && r.rank <= 10).length;
for (const r of rows) console.log(`${r.id} ${r.site.padEnd(16)} ${r.kind.padEnd(11)} ${r.source.padEnd(8)} rank ${String(r.rank || "-").padStart(3)}  ${String(Math.round(r.shardBytes / 1024)).padStart(5)} KB ${JSON.stringify(r.longAfter)}  ${JSON.stringify(r.query)}`);
console.log(`${where}: first ${first}/${rows.length} (${Math.round((100 * first) / rows.length)} %), ` +
  `in the first ten ${ten}/${rows.length} (${Math.round((100 * ten) / rows.length)} %), ` +
  `shards per query median ${Math.round(median(rows.map((r) => r.shardBytes)) / 1024)} KB, ` +
  `long tasks once the shards were loaded: ${rows.flatMap((r) => r.longAfter).length}` +
  ` (longest ${Math.max(0, ...rows.flatMap((r) => r.longAfter))} ms)`);
