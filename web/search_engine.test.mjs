// The search script's engine in node, without a browser: its answers against
// a plain reading of each record, on seeded random sites and queries, and
// the same answers whether the word index is built at once or a step at a
// time. Also the French forms and the letters typed apart from digits.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

// The engine, as the page runs it: the script of meta_r.txt, where there is
// no document, leaves its search in `quorvoSearch`.
function loadEngine() {
  const file = path.join(path.dirname(new URL(import.meta.url).pathname), "meta_r.txt");
  const page = fs.readFileSync(file, "latin1");
  new Function(page.slice(page.indexOf("<script>") + 8, page.lastIndexOf("</script>")))();
  return globalThis.quorvoSearch;
}
const engine = loadEngine();

function random(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Words with ligatures written or not, ß, accents (some as combining marks),
// plurals, digits with and without letters, and the parts' escapes.
const VOCABULARY = [
  "Fusain", "Fuß", "fuss", "Straße", "strasse", "Œuvre", "oeuvre", "œuvres", "manœuvre", "Cæsar", "caesar",
  "été", "ete", "e\u0301te\u0301", "Été", "musée", "Musées", "tarte", "tartes", "Tartelette", "cheval", "chevaux",
  "Chevalier", "gâteau", "gâteaux", "jeu", "jeux", "journal", "journaux", "GR20", "GR", "20", "2024", "15",
  "page12", "recette", "recettes", "rec", "l’été", "d'Orsay", "pot-au-feu", "Paris", "pari", "mois", "bois",
  "x%7Ey", "a%25b", "un%7Cdeux", "Ǆemal", "ﬁl", "Ωmega", "日本", "na\u00efve", "ÉCOLE", "école", "o",
];
const SEPARATORS = [" ", " ", " ", "-", ", ", "’", " : ", ".", "  "];

function makeRecords(rnd, count) {
  const pick = (list) => list[Math.floor(rnd() * list.length)];
  // Now and then a word of its own, so that a large site has thousands.
  const word = () => (rnd() < 0.25 ? "mot" + Math.floor(rnd() * 1e6).toString(36) : pick(VOCABULARY));
  const text = (n) => {
    let out = word();
    for (let i = 1; i < n; i++) out += pick(SEPARATORS) + word();
    return out;
  };
  const name = () => text(1 + Math.floor(rnd() * 2)).replace(/[\\~|*. ]/g, "_");
  const records = [];
  for (let r = 0; r < count; r++) {
    const folders = Array.from({ length: Math.floor(rnd() * 3) }, name);
    const link = [...folders, name() + pick([".htm", ".html", ""])].join("\\");
    const label = folders.length && rnd() < 0.8 ? folders[folders.length - 1] + " / " : "";
    const title = rnd() < 0.1 ? "" : text(1 + Math.floor(rnd() * 4));
    const keywords = rnd() < 0.4 ? "" : text(1 + Math.floor(rnd() * 3));
    records.push((rnd() < 0.05 ? "   " : "") + link + "~" + label + title + "|" + keywords + "*");
  }
  return records;
}

// A query as a visitor may type it: a word or the start of one, another
// case or spelling, one to three words, now and then a typing error.
function makeQuery(rnd) {
  const pick = (list) => list[Math.floor(rnd() * list.length)];
  const words = [];
  for (let n = 1 + Math.floor(rnd() * 3); n > 0; n--) {
    let word = pick(VOCABULARY).replace(/%../g, " ");
    if (rnd() < 0.4) word = word.slice(0, 1 + Math.floor(rnd() * word.length));
    if (rnd() < 0.3) word = word.toUpperCase();
    if (rnd() < 0.1 && word.length > 3) word = word.slice(0, 2) + word.slice(3);
    words.push(word);
  }
  return words.join(pick([" ", " ", "-", "'"]));
}

// The plain reading: a record's parts decoded, the words of each part, and
// whether a query word finds a word (at its start, by the same singular as
// its own, or, digits after letters, as the word they make together).
const decode = (text) => text.replace(/%(25|7E|7C|2A)/gi, (m, hex) => String.fromCharCode(parseInt(hex, 16)));
function fieldsOfRecord(line) {
  const body = line.endsWith("*") ? line.slice(0, -1) : line;
  const tilde = body.indexOf("~");
  const link = tilde < 0 ? body : body.slice(0, tilde);
  let rest = tilde < 0 ? "" : body.slice(tilde + 1);
  const parts = link.split("\\");
  if (parts.length > 1 && rest.startsWith(parts[parts.length - 2] + " / ")) {
    rest = rest.slice(parts[parts.length - 2].length + 3);
  }
  const bar = rest.indexOf("|");
  const name = parts[parts.length - 1], dot = name.lastIndexOf(".");
  const address = [...parts.slice(0, -1), dot >= 0 ? name.slice(0, dot) : name].join("\\");
  return [address, bar < 0 ? rest : rest.slice(0, bar), bar < 0 ? "" : rest.slice(bar + 1)].map(decode);
}
// The words of a part; a run of letters and a run of digits one blank or
// dash apart also make the word they are together.
function wordsOfPart(part) {
  const words = [];
  let before = null;
  for (const m of part.matchAll(new RegExp(`[${engine.WORD}]+`, "g"))) {
    const runWords = engine.wordsOf(m[0]);
    if (before && runWords.length && /^[0-9]+$/.test(runWords[0]) && before.end + 1 === m.index &&
        /^[ -]$/.test(part[before.end]) && before.words.length && !/[0-9]/.test(before.words.at(-1))) {
      words.push(before.words.at(-1) + runWords[0]);
    }
    words.push(...runWords);
    before = { words: runWords, end: m.index + m[0].length };
  }
  return words;
}
function finds(queryWord, before, word) {
  if (word.startsWith(queryWord)) return true;
  if (engine.singular(word) === engine.singular(queryWord) && word !== queryWord) return true;
  return Boolean(before) && /^[0-9]+$/.test(queryWord) && !/[0-9]/.test(before) && word.startsWith(before + queryWord);
}
const wordCache = {};
function plainSearch(records, query) {
  const found = [];
  records.forEach((line, r) => {
    const words = (wordCache[line] ||= fieldsOfRecord(line).flatMap(wordsOfPart));
    const ok = query.words.every((q, i) => query.optional[i] || words.some((w) => finds(q, query.words[i - 1], w)));
    if (ok) found.push(r);
  });
  return found;
}

// Which records count: a line of blanks is none.
const kept = (records) => records.filter((line) => line.trim());

function built(records, stepByStep) {
  const index = new engine.Index(records.join("\r\n"));
  if (stepByStep) {
    // A deadline already past: one step a call.
    while (!index.prepare(0));
  } else {
    assert.ok(index.prepare(Infinity));
  }
  return index;
}
const answer = (index, text, fuzzy = false) => Array.from(engine.search(index, engine.parseQuery(text), fuzzy).hits);

test("every query finds what a plain reading of each record finds, built at once or a step at a time", () => {
  // Small sites, and one whose words are sorted in several parts.
  for (const [seed, size] of [[1, 400], [2, 400], [3, 400], [4, 6000]]) {
    const rnd = random(seed);
    const records = makeRecords(rnd, size);
    const atOnce = built(records, false), stepped = built(records, true);
    const lines = kept(records);
    for (let n = 0; n < 300; n++) {
      const text = makeQuery(rnd), query = engine.parseQuery(text);
      if (!query.words.length) continue;
      const hits = answer(atOnce, text);
      assert.deepEqual(answer(stepped, text), hits, `seed ${seed}, "${text}"`);
      assert.deepEqual([...hits].sort((a, b) => a - b), plainSearch(lines, query), `seed ${seed}, "${text}"`);
      if (query.words.some(engine.allowsTypo)) {
        assert.deepEqual(answer(stepped, text, true), answer(atOnce, text, true), `seed ${seed}, "${text}" (typo)`);
      }
    }
  }
});

test("the word index is built in steps of a few hundred records, never the whole site at once", () => {
  const records = makeRecords(random(7), 3000);
  const index = new engine.Index(records.join("\n"));
  let steps = 0;
  while (!index.prepare(0)) {
    steps++;
    assert.ok(index.gathered <= 256 * steps, `${index.gathered} records after ${steps} steps`);
  }
  assert.ok(steps > 3000 / 256, `${steps} steps`);
});

test("plural and singular find each other; the form typed ranks first", () => {
  // clang-format off
  const site = [
    "a.htm~Tarte aux pommes|*", "b.htm~Les tartes de Mamie|*", "c.htm~Tarte fine|*", "d.htm~Tartelettes|*",
    "e.htm~Un cheval blanc|*", "f.htm~Les chevaux de Camargue|*", "g.htm~Cheval de trait|*",
    "h.htm~Chevaux sauvages|*", "i.htm~Gâteaux du dimanche|*", "j.htm~Le gâteau|*", "k.htm~Journaux|*",
  ];
  const index = built(site, false);
  const titles = (text) => answer(index, text).map((r) => index.record(r).title);
  const cases = [
    ["tartes", ["Les tartes de Mamie", "Tarte fine", "Tarte aux pommes"]],
    ["tarte", ["Tarte fine", "Tarte aux pommes", "Tartelettes", "Les tartes de Mamie"]],
    ["chevaux", ["Chevaux sauvages", "Les chevaux de Camargue", "Un cheval blanc", "Cheval de trait"]],
    ["cheval", ["Un cheval blanc", "Cheval de trait", "Chevaux sauvages", "Les chevaux de Camargue"]],
    ["gateaux", ["Gâteaux du dimanche", "Le gâteau"]],
    ["gateau", ["Le gâteau", "Gâteaux du dimanche"]],
    ["journal", ["Journaux"]],
    ["tart", ["Tarte fine", "Tartelettes", "Tarte aux pommes", "Les tartes de Mamie"]],
  ];
  // clang-format on
  for (const [query, expected] of cases) assert.deepEqual(titles(query), expected, query);
});

test("letters and digits typed apart or together find each other", () => {
  const index = built(["a.htm~Le GR20 en 15 jours|*", "b.htm~Sur le GR 20|*", "c.htm~GR-20 nord|*",
                       "d.htm~Le GR 10 et 20 ans|*", "e.htm~Grand 20|*"], false);
  const titles = (text) => answer(index, text).map((r) => index.record(r).title).sort();
  for (const query of ["gr 20", "gr20", "GR-20"]) {
    assert.deepEqual(titles(query), ["GR-20 nord", "Grand 20", "Le GR 10 et 20 ans", "Le GR20 en 15 jours",
                                     "Sur le GR 20"].filter((t) => query !== "gr20" || !/Grand|10/.test(t)), query);
  }
});

test("the folder's label before a title is not the title: its words count as the address's", () => {
  const index = built(["voyages\\a.htm~voyages / Rome|*", "b.htm~Rome|voyages*", "voyages\\c.htm~Rome|*"], false);
  assert.deepEqual(answer(index, "voyages").map((r) => index.record(r).link), ["b.htm", "voyages\\a.htm",
                                                                               "voyages\\c.htm"]);
  assert.equal(index.record(0).title, "Rome");
});
