// The list pages on a phone (MOBILE=1): at 375 px with a phone's emulation
// they show at their size, nothing scrolls sideways, text is 16 px or more,
// links 44 px tall or more; on a desktop they look as without the option.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { copyExampleSite, indexSite, launchBrowser, serveSite } from "./browser.mjs";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-mobile-"));
const site = path.join(work, "site");
const phone = { viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
let browser;
let server;
let base;

before(async () => {
  copyExampleSite(site);
  indexSite(path.join(work, "prog"), site,
            { LIBRE: "<CENTER>Le site de démonstration, avec un nom de page assez long pour un téléphone</CENTER>",
              MOBILE: "1" });
  // Each list page as it would be without the option: the lines it adds taken out.
  for (const page of ["recent.htm", "all.htm"]) {
    const text = fs.readFileSync(path.join(site, page), "latin1");
    const plain = text.replace(/<meta name="viewport"[^>]*>\r\n<style>[\s\S]*?<\/style>\r\n/, "");
    assert.notEqual(plain, text, `${page} carries the phone's lines`);
    fs.writeFileSync(path.join(site, `plain-${page}`), plain, "latin1");
  }
  ({ server, base } = await serveSite(site));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test("on a phone the list pages show at their size, text and links large enough", async () => {
  for (const page of ["recent.htm", "all.htm"]) {
    const context = await browser.newContext(phone);
    const p = await context.newPage();
    await p.goto(`${base}/${page}`);
    const seen = await p.evaluate(() => {
      const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
      const small = [...document.body.querySelectorAll("*")]
        .filter((e) => shown(e) && [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()))
        .filter((e) => parseFloat(getComputedStyle(e).fontSize) < 16)
        .map((e) => `${e.tagName} ${e.textContent.trim().slice(0, 30)}`);
      const low = [...document.querySelectorAll("a")].filter(shown)
        .filter((a) => a.getBoundingClientRect().height < 44).map((a) => a.textContent.trim());
      return { scale: visualViewport.scale, width: innerWidth, scrollWidth: document.documentElement.scrollWidth,
               small, low, links: document.querySelectorAll("a").length };
    });
    assert.equal(seen.scale, 1, page);
    assert.equal(seen.width, 375, page);
    assert.ok(seen.scrollWidth <= 375, `${page}: ${seen.scrollWidth} px wide`);
    assert.deepEqual(seen.small, [], `${page}: text under 16 px`);
    assert.deepEqual(seen.low, [], `${page}: links under 44 px`);
    assert.ok(seen.links > 3, page);
    await context.close();
  }
});

test("on a desktop the list pages look as without the option", async () => {
  for (const page of ["recent.htm", "all.htm"]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const p = await context.newPage();
    await p.goto(`${base}/${page}`);
    const withOption = await p.screenshot({ fullPage: true });
    await p.goto(`${base}/plain-${page}`);
    const without = await p.screenshot({ fullPage: true });
    assert.ok(withOption.equals(without), `${page} looks otherwise at 1280 px`);
    await context.close();
  }
});
