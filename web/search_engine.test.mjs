// The search script's engine in node, without a browser: its answers against
// a plain reading of each record written here (never the engine's own), on
// seeded random sites and queries, and the same answers whether the word
// index is built at once or a step at a time; a list of faults that
// comparison must catch, each tried in a copy of the script. Also the French
// forms and the letters typed apart from digits.
import { test } from "node:test";
import assert from "node:assert/strict";
import { isDeepStrictEqual } from "node:util";
import fs from "node:fs";
import path from "node:path";

// The engine, as the page runs it: the script of meta_r.txt, where there is
// no document, leaves its search in `quorvoSearch`. `change`, when given,
// gives the script's text to run instead (a mutation of it).
const SCRIPT = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), "meta_r.txt"), "latin1");
function loadEngine(change = (text) => text) {
  const page = change(SCRIPT);
  delete globalThis.quorvoSearch;
  new Function(page.slice(page.indexOf("<script>") + 8, page.lastIndexOf("</script>")))();
  const loaded = globalThis.quorvoSearch;
  delete globalThis.quorvoSearch;
  return loaded;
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
  "x%7Ey", "a%25b", "un%7Cdeux", "GR 20", "GR-20", "page-12", "StringSplit", "Griot2GedHeredis",
  "_ArrayDisplay", "split", "Ǆemal", "ﬁl", "Ωmega", "日本", "na\u00efve", "ÉCOLE", "école", "o",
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

// The plain reading, written here without the engine, slow and literal: a
// record's parts decoded, the words of each part, a query's words, and
// whether a query word finds a word (at its start, by the same singular as
// its own, or, digits after letters, as the word they make together).
//
// A word is a run of these characters (digits, Latin letters, and most of the
// other scripts' letters), its letter case, accents and ligatures folded.
const WORD_CHAR = /[0-9A-Za-z\u00c0-\u00d6\u00d8-\u00f6\u00f8-\u1fff\u2c00-\ud7ff\uf900-\uffef]/;
function runsOf(text) {
  const runs = [];
  let start = -1;
  for (let i = 0; i <= text.length; i++) {
    const inWord = i < text.length && WORD_CHAR.test(text[i]);
    if (inWord && start < 0) start = i;
    if (!inWord && start >= 0) {
      runs.push({ text: text.slice(start, i), start, end: i });
      start = -1;
    }
  }
  return runs;
}
function folded(text) {
  let out = "";
  for (const c of text.toLowerCase().normalize("NFD")) {
    if (c >= "\u0300" && c <= "\u036f") continue;  // an accent
    out += { "œ": "oe", "æ": "ae", "ß": "ss" }[c] ?? c;
  }
  return out;
}
const plainWords = (text) => runsOf(text).flatMap((run) => runsOf(folded(run.text)).map((r) => r.text));
// The French plurals the search knows, as a table of endings: "gâteaux"
// is gâteau, "chevaux" cheval, "tartes" tarte, "jeux" jeu; not "mois" (ss
// and short words stay) nor words with digits.
function singularOf(word) {
  if (word.length < 4 || /[0-9]/.test(word)) return word;
  // plural ending, singular ending, shortest plural, whether "ss" stays
  for (const [plural, one, shortest, afterS] of [["eaux", "eau", 4, true], ["aux", "al", 5, true],
                                                 ["s", "", 4, false], ["x", "", 4, false]]) {
    if (word.length >= shortest && word.endsWith(plural) && (afterS || !word.endsWith("s" + plural))) {
      return word.slice(0, word.length - plural.length) + one;
    }
  }
  return word;
}
const decode = (text) =>
  text.replaceAll("%25", "%").replaceAll("%7E", "~").replaceAll("%7e", "~").replaceAll("%7C", "|")
      .replaceAll("%7c", "|").replaceAll("%2A", "*").replaceAll("%2a", "*");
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
  for (const run of runsOf(part)) {
    const runWords = runsOf(folded(run.text)).map((r) => r.text);
    const last = before && before.words.at(-1);
    if (last && runWords.length && /^[0-9]+$/.test(runWords[0]) && before.end + 1 === run.start &&
        (part[before.end] === " " || part[before.end] === "-") && !/[0-9]/.test(last)) {
      words.push(last + runWords[0]);
    }
    words.push(...runWords, ...namePartsOf(run.text).filter((w) => !runWords.includes(w)));
    before = { words: runWords, end: run.end };
  }
  return words;
}
// A name written as one run with a change of case ("StringSplit",
// "Griot2GedHeredis") also gives its parts: cut before an upper-case letter
// that follows a lower-case one, and between letters and digits.
function namePartsOf(run) {
  if (!/\p{Ll}\p{Lu}/u.test(run)) return [];
  const pieces = run.split(/(?<=\p{Ll})(?=\p{Lu})|(?<=[0-9])(?=[^0-9])|(?<=[^0-9])(?=[0-9])/u);
  return pieces.flatMap((piece) => plainWords(piece));
}
// A query: at most 200 characters and 32 words, elided articles cut ("d'orsay"
// is orsay); words of one or two letters and French function words are
// optional, unless the query holds nothing else.
const FUNCTION_WORDS = ["le", "la", "les", "un", "une", "des", "du", "de", "et", "a", "au", "aux", "en", "pour",
                        "par", "sur", "dans", "avec", "ou"];
function plainQuery(text) {
  let cut = "";
  text = text.slice(0, 200);
  for (let i = 0; i < text.length; i++) {
    const elision = ["qu", "l", "d", "j", "n", "s", "c", "m", "t"].find((article) => {
      const end = i + article.length;
      return text.slice(i, end).toLowerCase() === article && (text[end] === "'" || text[end] === "’") &&
             WORD_CHAR.test(text[end + 1] ?? "") && !WORD_CHAR.test(text[i - 1] ?? "");
    });
    if (elision) {
      cut += " ";
      i += elision.length;
    } else {
      cut += text[i];
    }
  }
  const words = plainWords(cut).slice(0, 32);
  const optional = words.map((w) => w.length <= 2 || FUNCTION_WORDS.includes(w));
  return { words, optional: optional.every(Boolean) ? optional.map(() => false) : optional };
}
function finds(queryWord, before, word) {
  if (word.startsWith(queryWord)) return true;
  if (singularOf(word) === singularOf(queryWord)) return true;
  return Boolean(before) && /^[0-9]+$/.test(queryWord) && !/[0-9]/.test(before) && word.startsWith(before + queryWord);
}
const wordCache = {};
// When no record holds every required word: those that hold the most of them.
function plainPartial(records, query) {
  const held = records.map((line) => {
    const words = (wordCache[line] ||= fieldsOfRecord(line).flatMap(wordsOfPart));
    return query.words.filter((q, i) => !query.optional[i] && words.some((w) => finds(q, query.words[i - 1], w))).length;
  });
  const most = Math.max(0, ...held);
  return most ? held.flatMap((n, r) => (n === most ? [r] : [])) : [];
}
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

function built(records, stepByStep, searchEngine = engine) {
  const index = new searchEngine.Index(records.join("\r\n"));
  if (stepByStep) {
    // A deadline already past: one step a call.
    while (!index.prepare(0));
  } else {
    assert.ok(index.prepare(Infinity));
  }
  return index;
}
const answer = (index, text, fuzzy = false, searchEngine = engine) =>
  Array.from(searchEngine.search(index, searchEngine.parseQuery(text), fuzzy).hits);

// Where `searchEngine` first answers a query otherwise than the plain reading
// (or built a step at a time otherwise than at once); null when it never
// does on these seeded sites.
function firstDisagreement(searchEngine, sites) {
  for (const [seed, size] of sites) {
    const rnd = random(seed);
    const records = makeRecords(rnd, size);
    const atOnce = built(records, false, searchEngine), stepped = built(records, true, searchEngine);
    const lines = kept(records);
    for (let n = 0; n < 300; n++) {
      const text = makeQuery(rnd), query = plainQuery(text);
      if (!query.words.length) continue;
      const where = `seed ${seed}, "${text}"`;
      const hits = answer(atOnce, text, false, searchEngine);
      if (!isDeepStrictEqual(answer(stepped, text, false, searchEngine), hits)) return `${where}: built in steps`;
      const expected = plainSearch(lines, query), got = [...hits].sort((x, y) => x - y);
      if (!isDeepStrictEqual(got, expected)) return `${where}: found ${got.length}, the plain reading ${expected.length}`;
      if (!expected.length) {
        const partly = [...searchEngine.searchPartial(atOnce, searchEngine.parseQuery(text)).hits].sort((x, y) => x - y);
        const most = plainPartial(lines, query);
        if (!isDeepStrictEqual(partly, most)) return `${where}: partly found ${partly.length}, the plain reading ${most.length}`;
      }
      if (query.words.some((w) => w.length >= 4) &&
          !isDeepStrictEqual(answer(stepped, text, true, searchEngine), answer(atOnce, text, true, searchEngine))) {
        return `${where}: with a typing error, built in steps`;
      }
    }
  }
  return null;
}

test("every query finds what a plain reading of each record finds, built at once or a step at a time, and when none holds every word, those that hold the most", () => {
  // Small sites, and one whose words are sorted in several parts.
  assert.equal(firstDisagreement(engine, [[1, 400], [2, 400], [3, 400], [4, 6000]]), null);
});

// Faults the comparison above must catch, each made in a copy of the script:
// the text to find (once) and what replaces it.
const MUTATIONS = [
  ["jeux no longer finds jeu (the plural in x)", String.raw`/[^s][sx]$/.test(word)`, String.raw`/[^s][s]$/.test(word)`],
  ["chevaux no longer finds cheval", `word.slice(0, -3) + "al"`, `word.slice(0, -3) + "au"`],
  ["gateaux no longer finds gateau", `if (word.endsWith("eaux")) return word.slice(0, -1);`, ""],
  ["accents count", String.raw`.replace(/[\u0300-\u036f]/g, "")`, ""],
  ["the ligature oe is one letter", String.raw`"\u0153": "oe"`, String.raw`"\u0153": "o"`],
  ["a dash no longer joins letters and digits", "const JOINS = /^[ -]$/;", "const JOINS = /^[ ]$/;"],
  ["a name's parts are not found", "const ids = [...words, ...partsOfRun(spelling, words)]", "const ids = [...words]"],
  ["a case change no longer cuts a name", "(isLower(a) && isUpper(b)) ||", "false ||"],
  ["digits no longer cut a name", "|| isDigit(a) !== isDigit(b))", ")"],
  ["a word of two letters is required", "w.length <= 2 ||", "w.length <= 1 ||"],
  ["an elided article is kept", `.replace(ELIDED, " ")`, ""],
  ["the escape of | is read as letters", "const ESCAPE = /%(?:25|7E|7C|2A)/iy;", "const ESCAPE = /%(?:25|7E|2A)/iy;"],
  ["the keywords are not searched", "return at > fields.titleEnd && at < fields.keywordsEnd ? 2 : 0;", "return 0;"],
  ["a query word is looked for whole only", "return [this.lowerBound(prefix), this.lowerBound(prefix + \"\\uffff\")];",
   "return this.only(prefix);"],
  ["a partial answer takes every record holding a word", "if (held[r] === most) results[k++] = r;",
   "if (held[r]) results[k++] = r;"],
  ["the first record is never gathered", "for (let r = this.gathered; r < stop; r++)",
   "for (let r = Math.max(this.gathered, 1); r < stop; r++)"],
];

test("the comparison catches each listed fault of the engine", () => {
  for (const [fault, from, to] of MUTATIONS) {
    assert.equal(SCRIPT.split(from).length, 2, `${fault}: the text to change is in the script once`);
    const mutated = loadEngine((text) => text.replace(from, () => to));
    assert.notEqual(firstDisagreement(mutated, [[1, 400], [2, 400], [3, 400]]), null, fault);
  }
});

test("the word index is built in steps of a few dozen records, never the whole site at once", () => {
  const records = makeRecords(random(7), 3000);
  const index = new engine.Index(records.join("\n"));
  let steps = 0;
  while (!index.prepare(0)) {
    steps++;
    assert.ok(index.gathered <= 64 * steps, `${index.gathered} records after ${steps} steps`);
  }
  assert.ok(steps > 3000 / 64, `${steps} steps`);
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

test("a score's fields keep their order and stay within the sort's bits", () => {
  const { scoreOf, RANK_EXACT, RANK_WHOLE, MAX_WEIGHT } = engine;
  const highest = scoreOf(RANK_EXACT + RANK_WHOLE, 1e9, 1);
  assert.ok(highest < 2 ** 20, `${highest}`);
  // The rank over any weight, the weight over any title, the shorter title
  // first, a title over none; past the bounds a field stays at its bound.
  assert.ok(scoreOf(RANK_WHOLE, 0, 60000) > scoreOf(0, MAX_WEIGHT, 1));
  assert.ok(scoreOf(RANK_EXACT, 0, 60000) > scoreOf(RANK_WHOLE, MAX_WEIGHT, 1));
  assert.ok(scoreOf(0, 1, 60000) > scoreOf(0, 0, 1));
  assert.ok(scoreOf(0, 0, 5) > scoreOf(0, 0, 6));
  assert.ok(scoreOf(0, 0, 60000) > scoreOf(0, 0, 0));
  assert.equal(scoreOf(0, MAX_WEIGHT + 50, 3), scoreOf(0, MAX_WEIGHT, 3));
});

test("a name written as one word is found by its parts, and whole first", () => {
  const index = built(["a.htm~Page Griot2GedHeredis|*", "b.htm~StringSplit|*", "c.htm~_ArrayDisplay|*",
                       "d.htm~Un split de string|*", "e.htm~Stringsplitter|*"], false);
  const titles = (text) => answer(index, text).map((r) => index.record(r).title);
  assert.deepEqual(titles("heredis"), ["Page Griot2GedHeredis"]);
  assert.deepEqual(titles("ged 2"), ["Page Griot2GedHeredis"]);
  assert.deepEqual(titles("array display"), ["_ArrayDisplay"]);
  assert.deepEqual(titles("string split").sort(), ["StringSplit", "Un split de string"]);
  assert.deepEqual(titles("stringsplit"), ["StringSplit", "Stringsplitter"]);
  // Only a lower-case letter then an upper-case one cuts: "Stringsplitter" is one word.
  assert.deepEqual(titles("splitter"), []);
});

test("when no page holds every word, those holding the most come, each with the words it lacks", () => {
  const index = built(["annexe\\ascii.htm~Table ASCII|codes*", "b.htm~Autre page|*", "c.htm~ASCII et Unicode|*",
                       "d.htm~Expressions|*"], false);
  const query = engine.parseQuery("caracteres ascii unicode");
  assert.deepEqual(answer(index, "caracteres ascii unicode"), []);
  const partial = engine.searchPartial(index, query);
  assert.deepEqual([...partial.hits].map((r) => index.record(r).title), ["ASCII et Unicode"]);
  assert.deepEqual(partial.missing(partial.hits[0]), ["caracteres"]);
  const two = engine.searchPartial(index, engine.parseQuery("caracteres ascii"));
  assert.deepEqual([...two.hits].map((r) => index.record(r).title), ["Table ASCII", "ASCII et Unicode"]);
  assert.deepEqual(engine.searchPartial(index, engine.parseQuery("zzz yyy")).hits, []);
});

test("a word of four letters or more is found with one typing error; a shorter one is not", () => {
  const index = built(["a.htm~Rome en été|*", "b.htm~Le lac de Côme|*", "c.htm~Un ami|*"], false);
  const titles = (text) => answer(index, text, true).map((r) => index.record(r).title);
  const cases = [
    ["rmoe", ["Rome en été"]],
    ["rmo", []],
    ["cmoe", ["Le lac de Côme"]],
    ["lca", []],
  ];
  for (const [query, expected] of cases) assert.deepEqual(titles(query), expected, query);
});
