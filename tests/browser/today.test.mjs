// A site kept today (ACTUEL=1) with its name (NOM): at 1280 px and on a
// phone, the list pages carry no maker's banner or credit, their title
// starts with the site's name, and "Index principal" opens the home page.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { copyExampleSite, indexSite, launchBrowser, serveSite } from "./browser.mjs";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-today-"));
const site = path.join(work, "site");
const screens = {
  desktop: { viewport: { width: 1280, height: 900 } },
  phone: { viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
};
let browser;
let server;
let base;

before(async () => {
  copyExampleSite(site);
  indexSite(path.join(work, "prog"), site, { ACTUEL: "1", NOM: "Club des Mouettes", MOBILE: "1" });
  ({ server, base } = await serveSite(site));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

for (const [screen, options] of Object.entries(screens)) {
  test(`${screen}: the owner's pages, named, without the maker, leading home`, async () => {
    for (const page of ["recent.htm", "all.htm", "search.htm"]) {
      const context = await browser.newContext(options);
      const p = await context.newPage();
      await p.goto(`${base}/${page}`);
      assert.match(await p.title(), /^Club des Mouettes — /, `${screen} ${page}`);
      const seen = await p.evaluate(() => ({
        text: document.body.innerText,
        links: [...document.querySelectorAll("a")].map((a) => a.getAttribute("href")),
        metas: [...document.querySelectorAll("meta")].map((m) => `${m.name}=${m.content}`),
        background: getComputedStyle(document.body).backgroundImage,
      }));
      assert.doesNotMatch(seen.text, /Kelvra|Orlimo|Merci à/, `${screen} ${page}: a credit`);
      assert.deepEqual(seen.links.filter((href) => /^https?:/.test(href)), [], `${screen} ${page}: a link out`);
      assert.deepEqual(seen.metas.filter((m) => /^(author|copyright)=/i.test(m)), [], `${screen} ${page}: a meta`);
      assert.equal(seen.background, "none", `${screen} ${page}: a background the site lacks`);
      const home = p.getByRole("link", { name: "Index principal" });
      await home.scrollIntoViewIfNeeded();
      await Promise.all([p.waitForURL(`${base}/index.html`), home.click()]);
      const response = await p.reload();
      assert.equal(response.status(), 200, `${screen} ${page}: the home page`);
      await context.close();
    }
  });
}
