// The search page's ranking of the pages found by their text, in node: the
// script of meta_r.txt over a small text index written here as the program
// writes one (shards of words with their weight letters, "+" when the title
// or address holds the word; a shard of pages), loaded from memory.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

const SCRIPT = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), "meta_r.txt"), "latin1");
new Function(SCRIPT.slice(SCRIPT.indexOf("<script>") + 8, SCRIPT.lastIndexOf("</script>")))();
const engine = globalThis.quorvoSearch;
delete globalThis.quorvoSearch;

// The files of an index of `pages` ([address, title, {key: weight}], the
// weight a letter A-Z led by "+" when the title or address holds the word).
function indexFiles(pages) {
  const shards = new Map();
  pages.forEach(([, , words], number) => {
    for (const [key, weight] of Object.entries(words)) {
      const shard = key.slice(0, 2);
      if (!shards.has(shard)) shards.set(shard, new Map());
      const postings = shards.get(shard);
      postings.set(key, [...(postings.get(key) || []), [number, weight]]);
    }
  });
  const files = new Map();
  for (const [shard, postings] of shards) {
    const lines = [...postings].map(([key, list]) =>
      JSON.stringify(key) + ':"' + list.map(([n, w], k) => w + (n - (k ? list[k - 1][0] : 0)).toString(36)).join("") + '"');
    files.set(`1-w-${shard}.js`, `quorvoTexte.w(${JSON.stringify(shard)},{${lines.join(",")}});`);
  }
  files.set("1-d-0.js", `quorvoTexte.d(0,${JSON.stringify(pages.map(([address, title]) => [address, title, title]))});`);
  // Each shard's file is named by its content's hash in index.js; here "1" for all.
  const hashes = Object.fromEntries([...[...shards.keys()].map((shard) => "w" + shard), "d0"].map((id) => [id, "1"]));
  files.set("index.js", `quorvoTexte.start({"g":1,"pages":${pages.length},"per":32,"split":[],` +
    `"shards":${JSON.stringify([...shards.keys()])},"h":${JSON.stringify(hashes)}});`);
  return files;
}
function textIndexOf(pages) {
  const files = indexFiles(pages);
  const load = (src, loaded, failed) => {
    const text = files.get(src.replace("t/", ""));
    if (text === undefined) return failed();
    new Function(text)();
    loaded();
  };
  return new engine.TextIndex("t/", () => {}, load);
}
function recordsOf(lines) {
  const index = new engine.Index(lines.join("\r\n"));
  while (!index.prepare(Infinity));
  return index;
}
const answer = (records, text, query) => engine.answerOf(records, text, query).map((a) => `${a.from} ${a.address}`);

// Recipes and maps: recent pages have records, older ones only their text.
const RECORDS = ["tarte.htm~Tarte aux pommes|*", "cartes\\75.htm~cartes / Carte des lieux|*"];
const PAGES = [
  ["crumble.htm", "Crumble", { pomme: "F", caramelisee: "H" }],
  ["tarte.htm", "Tarte aux pommes", { tarte: "+J", pomme: "+J" }],
  ["cartes/76.htm", "Carte des lieux", { carte: "+F", lieu: "+F", 76: "+H" }],
  ["cartes/75.htm", "Carte des lieux", { carte: "+F", lieu: "+F", 75: "+H" }],
];

test("weak record matches come after the pages whose text holds every word; a page comes once", () => {
  const records = recordsOf(RECORDS), text = textIndexOf(PAGES);
  const cases = [
    ["records hold some of the words", "pommes caramelisees", ["text crumble.htm", "record tarte.htm"]],
    ["records lack a short typed word", "lieux 76", ["text cartes/76.htm", "record cartes/75.htm"]],
    ["records found with a typing error", "pommmes", ["text tarte.htm", "text crumble.htm"]],
    ["records hold every word", "tarte", ["record tarte.htm"]],
    ["records lack a word of one letter only, which no text is searched for", "tarte 2", ["record tarte.htm"]],
    ["records hold every word, the text's pages after", "carte lieux", ["record cartes/75.htm", "text cartes/76.htm"]],
  ];
  for (const [name, query, expected] of cases) assert.deepEqual(answer(records, text, query), expected, name);
});

// Pages of a swimming club: "club" in most titles.
const CLUB = [
  ["tarifs.htm", "Piscine : tarifs", { piscine: "+C", tarif: "+C", club: "B" }],
  ["infos.htm", "Infos", { piscine: "Z", tarif: "Z", club: "C" }],
  ["club.htm", "Le club", { club: "+D" }],
  ["bureau.htm", "Le club : bureau", { club: "+D" }],
  ["sortie.htm", "Le club", { club: "+B", sortie: "D" }],
  ["stages.htm", "Stages", { club: "C", sortie: "Z" }],
];

test("among pages holding as many words, those whose title holds more of them come first, a word most pages hold aside", () => {
  const records = recordsOf([]), text = textIndexOf(CLUB);
  const cases = [
    ["the title's words before heavier text", "piscine tarif", ["text tarifs.htm", "text infos.htm"]],
    ["one word: in the title before heavier text", "piscine", ["text tarifs.htm", "text infos.htm"]],
    ["a word of most titles tells no page apart", "club sortie", ["text stages.htm", "text sortie.htm"]],
  ];
  for (const [name, query, expected] of cases) {
    assert.deepEqual(answer(records, text, query).slice(0, expected.length), expected, name);
  }
});

test("the text's ranking reads a word's postings at a time, in steps the page may share out", () => {
  const text = textIndexOf(CLUB);
  const steps = engine.textSearch(text, "piscine tarif", new Set());
  // How many words' postings were read before each step, and after the last.
  const read = [];
  let step;
  do {
    read.push(text.decoded.size);
    step = steps.next();
  } while (!step.done);
  read.push(text.decoded.size);
  assert.deepEqual([...new Set(read)], [0, 1, 2], read.join(" "));
  assert.equal(step.value.top[0].page[0], "tarifs.htm");
});
