"""Search terms from open keyword data: the tags of two open icon sets and the
keywords of an emoji list, matched to the catalogue's symbols by their names.

  @tabler/icons   icons.json             MIT   name, category, tags
  lucide-static   tags.json              ISC   name -> tags
  emojilib        dist/emoji-en-US.json  MIT   emoji -> [name, keywords...]

An outside entry matches a symbol by whole names and name components only:
- its name has the symbol's words, in any order or run together ("mail",
  "gas-station" for gas.station, "checkbox" for check.box);
- the symbol is in the table of pictures (pictures.csv), which names the
  outside picture of symbols whose names do not say what they show ("redeem"
  shows a gift);
- one of its first tags is the symbol's name, and the family of entries that
  mostly carries that tag is a single thing ("visibility" tags the eye
  icons); a tag further down the list only relates the entry to it;
- its name ends the symbol's name, which may show that thing (bike of
  pedal.bike, but loader of front.loader), or starts it while its tags hold
  the rest (music of music.note); the badges and states that the catalogue
  adds to names ("lock" of mail.lock, "off", numbers) are left out first;
- failing all of these, an icon whose name starts the symbol's name relates
  to it (phone for phone.forwarded).
A symbol in the table of pictures shows what the table names: other entries
matching its name only relate to it ("seal" names a rosette, not the
animal). A term is strong when it names the symbol's picture: the name of an
entry that the symbol is (an exact, tag or covering match) and its first
three tags (lists start with the words naming the icon itself). Everything
else an entry offers is a weak association: the later tags ("dog" of the
bone icon), all that a merely related entry offers, and the tags of an entry
whose name only ends the symbol's name (a front loader is no loading
spinner). Our own table of
everyday words for what symbols show (depicts.csv) gives strong terms too.
Search ranks a weak match below every strong one. A symbol takes the terms
that weigh most, strong ones first. A term goes, at each strength, only to
the few pictures it names: one that would go to more than TERM_HOLDERS goes
to none, since it tells them apart from nothing (the table of pictures is
ours and always holds). The result depends only on the pinned files and the
catalogue, and is the same on every run.
"""

import csv
import json
import os
import re
from collections import Counter, defaultdict

SOURCES = [
    # (package, file, licence file shipped beside the terms, reader)
    ("@tabler/icons", "icons.json", "LICENSE-search-terms-tabler-icons-MIT.txt", "tabler"),
    ("lucide-static", "tags.json", "LICENSE-search-terms-lucide-ISC.txt", "lucide"),
    ("emojilib", "dist/emoji-en-US.json", "LICENSE-search-terms-emojilib-MIT.txt", "emojilib"),
]
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures.csv")
DEPICTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "depicts.csv")

# Strength of a match. A symbol "is" what an exact, tag, covering or head
# match names; a tagged match (a family tagging the name's last word) names
# it less surely, and a base match only relates to it.
# The table of pictures is surer than any match by name.
PICTURE, EXACT, ALIAS, COVER, HEAD, TAGGED, BASE = 9, 8, 6, 5, 4, 3, 2
IS_A = (PICTURE, EXACT, ALIAS, COVER, HEAD, TAGGED)
# Matches whose entry names the symbol's picture, and how many of the entry's
# first tags name it along with the entry's name: these give strong terms. A
# head match is left out: the last word of a name is as often a homonym.
NAMES_PICTURE = (PICTURE, EXACT, ALIAS, COVER)
STRONG_TAGS = 3
# What a term is to a symbol: an association, a name of its picture, or the
# name the table of pictures gives it (ours, so never left out for going to
# many symbols).
WEAK_TERM, STRONG_TERM, PICTURE_TERM = 0, 1, 2
# Icon names are built like the catalogue's (a thing, then its badges);
# emoji names are plain.
ICON_SETS = ("tabler", "lucide")

TERMS_PER_SYMBOL = 12
# A term goes, at each strength, to the symbols of at most this many
# pictures, or to none.
TERM_HOLDERS = 5
# A tag that is a symbol's name names the families that mostly carry it: at
# most this many per source, each with two carriers (one when the source has
# only one) and at least 1/DOMINANT_SHARE of the source's carriers.
DOMINANT_FAMILIES = 2
DOMINANT_SHARE = 4
# A tag's weight falls with its place in the entry's list: 1 / (1 + place / TAG_DECAY).
TAG_DECAY = 3
# Each further entry giving a term adds this, up to SUPPORT_LIMIT entries.
SUPPORT_WEIGHT = 0.1
SUPPORT_LIMIT = 5
SHORTEST_WORD = 2
# A last name word that this many symbols add to another symbol's name is a
# badge or a state ("mail.lock", "mic.off"); from STRONG_BADGE_USES on, it is
# one after any name ("account.circle").
BADGE_USES = 3
STRONG_BADGE_USES = 9


def words(text):
    return tuple(w for w in re.split(r"[^a-z0-9]+", str(text).lower()) if w)


def singular(ws):
    """The words with a plain English plural at the end made singular
    ("notifications" -> "notification"); other words stay."""
    last = ws[-1] if ws else ""
    if len(last) > 3 and last.endswith("s") and not last.endswith(("ss", "us", "is")):
        return ws[:-1] + (last[:-1],)
    return ws


def phrase(text):
    """A tag as words joined by spaces; none when it holds no usable word."""
    ws = [w for w in words(text) if len(w) >= SHORTEST_WORD and not w.isdigit()]
    return " ".join(ws) if ws else None


class Entry:
    __slots__ = ("source", "name", "tags", "tag_words")

    def __init__(self, source, name, tags):
        self.source = source
        self.name = words(name)
        self.tags = []
        for t in tags:
            p = phrase(t)
            if p and p not in self.tags and p != " ".join(self.name):
                self.tags.append(p)
        self.tag_words = {w for t in self.tags for w in t.split()}

    @property
    def family(self):
        return (self.source, self.name[0] if self.name else "")


def _read(sources, package, path):
    with open(os.path.join(sources, package, path), encoding="utf-8") as f:
        return json.load(f)


def load(sources):
    """The outside entries, in a fixed order."""
    entries = []
    for package, path, _, reader in SOURCES:
        data = _read(sources, package, path)
        if reader == "tabler":
            # Brand logos name companies, not things a symbol shows.
            for key in sorted(data):
                if data[key].get("category") != "Brand":
                    entries.append(Entry(reader, key, data[key].get("tags", [])))
        elif reader == "lucide":
            for key in sorted(data):
                entries.append(Entry(reader, key, data[key]))
        else:
            for emoji in sorted(data):
                keywords = data[emoji]
                if keywords:
                    entries.append(Entry(reader, keywords[0], keywords[1:]))
    return [e for e in entries if e.name]


def licence_files(sources):
    """{file name: bytes} of the licences of the keyword data."""
    out = {}
    for package, _, target, _ in SOURCES:
        with open(os.path.join(sources, package, "LICENSE"), "rb") as f:
            out[target] = f.read()
    return out


def badge_uses(names):
    """How often each last name word is added to another symbol's name."""
    known = set(names)
    uses = Counter()
    for n in known:
        head, _, last = n.rpartition(".")
        if head in known:
            uses[last] += 1
    return uses


def read_pictures(path=PICTURES):
    """{symbol name: words of the outside name of the same picture} of the
    table of symbols whose names do not say what they show."""
    with open(path, newline="", encoding="utf-8") as f:
        return {row["symbol"]: words(row["shows"]) for row in csv.DictReader(f)}


def read_depicts(path=DEPICTS):
    """{symbol name: [terms]} of our own table of everyday words for what a
    symbol shows ("scissors" of content.cut): terms separated by ";", each
    kept as written but for case and punctuation."""
    with open(path, newline="", encoding="utf-8") as f:
        return {row["symbol"]: [p for p in (phrase(t) for t in row["terms"].split(";")) if p]
                for row in csv.DictReader(f)}


def depicted_terms(names, depicts):
    """{name: [terms]} of the table of everyday words for the names present:
    a symbol's own terms and, for a filled form, those of its outline form;
    terms whose words are all in the name are left out (the name finds it)
    but where they say what it shows in fewer words ("play" of play.arrow,
    which is then the plain play symbol, not a state of it)."""
    present = set(names)
    out = {}
    for n in names:
        outline = n[:-len(".fill")] if n.endswith(".fill") and n[:-len(".fill")] in present else n
        own = set(words(n))
        terms = [t for t in depicts.get(outline, ())
                 if not set(t.split()) <= own or len(t.split()) < len(words(outline))]
        if terms:
            out[n] = terms
    return out


class Matcher:
    def __init__(self, entries, catalogue_names=(), pictures=None):
        """entries: the outside entries; catalogue_names: every symbol name;
        pictures: {symbol name: outside name words} (see read_pictures)."""
        self.entries = entries
        self.pictures = pictures or {}
        self.names = set(catalogue_names)
        uses = badge_uses(self.names)
        self.badges = {w for w, n in uses.items() if n >= BADGE_USES}
        self.strong_badges = {w for w, n in uses.items() if n >= STRONG_BADGE_USES}
        self.by_name = defaultdict(list)     # words in order
        self.by_word_set = defaultdict(list)  # words in any order
        self.by_joined = defaultdict(list)    # words run together
        self.by_tag = defaultdict(list)
        for i, e in enumerate(entries):
            self.by_name[e.name].append(i)
            self.by_word_set[frozenset(e.name)].append(i)
            self.by_joined["".join(e.name)].append(i)
            for t in e.tags:
                self.by_tag[t].append(i)
                if " " in t:
                    self.by_tag[t.replace(" ", "")].append(i)

    def core(self, name_words):
        """The name without its filled form, badges and numbers: what the
        symbol shows ("mail" of mail.lock.fill)."""
        ws = list(name_words)
        if len(ws) > 1 and ws[-1] == "fill":
            ws.pop()
        while len(ws) > 1 and (ws[-1].isdigit() or ws[-1] in self.strong_badges or (
                ws[-1] in self.badges and ".".join(ws[:-1]) in self.names)):
            ws.pop()
        return tuple(ws)

    def _aliases(self, phrase_text):
        """Entries named by families that mostly carry the phrase as a tag:
        in each source, the families holding at least two and at least a
        quarter of its carriers (at most two families), each by its root
        entry ("eye" for the eye family tagged "visibility") or else its one
        shortest-named carrier."""
        by_source = defaultdict(lambda: defaultdict(list))
        for i in self.by_tag.get(phrase_text, []):
            e = self.entries[i]
            by_source[e.source][e.family].append(i)
        chosen = []
        for source, families in sorted(by_source.items()):
            total = sum(len(v) for v in families.values())
            ranked = sorted(families.items(), key=lambda kv: (-len(kv[1]), kv[0]))
            for (_, word), carriers in ranked[:DOMINANT_FAMILIES]:
                if len(carriers) * DOMINANT_SHARE < total or (len(carriers) < 2 and total > 1):
                    break
                roots = [i for i in self.by_name.get((word,), [])
                         if self.entries[i].source == source and i in carriers]
                if not roots:
                    shortest = min(len(self.entries[i].name) for i in carriers)
                    roots = [i for i in carriers if len(self.entries[i].name) == shortest]
                    if len(roots) > 1:
                        continue
                chosen += roots
        return chosen

    def matches(self, name_words):
        """{entry index: strength} of the entries matching a symbol."""
        core = self.core(name_words)
        found = {}

        def add(indices, strength):
            for i in indices:
                found[i] = max(found.get(i, 0), strength)

        def add_aliases(phrase_text):
            # An entry whose first tags hold the name is that thing; a tag
            # further down is only associated with it (an inbox tagged "rss"
            # is no feed, a thinking face "throwing shade" no window shade).
            for i in self._aliases(phrase_text):
                add([i], ALIAS if phrase_text in self.entries[i].tags[:STRONG_TAGS] else BASE)

        pictured = []
        for ws in (tuple(name_words), core):
            if ".".join(ws) in self.pictures:
                pictured += self.by_name.get(self.pictures[".".join(ws)], [])
        add(pictured, PICTURE)
        forms = {tuple(name_words), core}
        if singular(core) != core:
            forms.add(singular(core))
        for ws in sorted(forms):
            # The same words in any order, or run together ("check.box" and
            # "checkbox", "fastfood" and "fast food").
            add(self.by_word_set.get(frozenset(ws), []), EXACT)
            add(self.by_joined.get("".join(ws), []), EXACT)
            add_aliases(" ".join(ws))
            if len(ws) > 1:
                add_aliases("".join(ws))
        # The longest end of the name that names an entry: what the symbol
        # shows (bike of pedal.bike, gas station of local.gas.station).
        for cut in range(1, len(core)):
            if core[cut:] in self.by_name:
                rest = set(core[:cut])
                for i in self.by_name[core[cut:]]:
                    add([i], COVER if rest <= self.entries[i].tag_words else HEAD)
                break
        # A start of the name whose entry's tags hold the rest (music.note
        # and music, tagged "note").
        for cut in range(1, len(core)):
            rest = set(core[cut:])
            add([i for i in self.by_name.get(core[:cut], [])
                 if rest <= self.entries[i].tag_words], COVER)
        if len(core) > 1 and not any(s in IS_A for s in found.values()):
            # The families that the last word of the name tags
            # (sentiment.worried and the worried face).
            add(self._aliases(core[-1]), TAGGED)
        if not found:
            # The longest start of the name that names an icon: related.
            for cut in range(len(core) - 1, 0, -1):
                icons = [i for i in self.by_name.get(core[:cut], [])
                         if self.entries[i].source in ICON_SETS]
                if icons:
                    add(icons, BASE)
                    break
        # The table of pictures says what the symbol shows; what its name
        # matched besides only relates to it.
        if pictured:
            found = {i: s if s == PICTURE else min(s, BASE) for i, s in found.items()}
        return found

    def scored_terms(self, name_words, known=(), other_names=()):
        """[(term, weight, level)] of the symbol from outside data (level:
        WEAK_TERM, STRONG_TERM or PICTURE_TERM), the higher levels first,
        then by weight, without the words of the symbol's name
        or of its known terms (but for what the table of pictures says it
        shows in fewer words than its name: "calendar" of calendar.month).
        other_names: further names of the same picture (older names, the
        name of the source glyph), matched like the name."""
        own = set(name_words) | {w for t in known for w in words(t)}
        found = self.matches(name_words)
        for other in other_names:
            for i, strength in self.matches(words(other)).items():
                found[i] = max(found.get(i, 0), strength)
        # A term weighs what its strongest match gives it, less the further
        # down the entry's tags it comes (lists start with the best words),
        # plus a little for each further entry that gives it.
        best, support, level = defaultdict(float), Counter(), Counter()
        for i, strength in sorted(found.items()):
            e = self.entries[i]
            named = strength in IS_A
            offered = ([" ".join(e.name)] if named else []) + e.tags
            for position, t in enumerate(offered):
                best[t] = max(best[t], strength / (1 + position / TAG_DECAY))
                support[t] += 1
                if strength == PICTURE and position == 0:
                    level[t] = PICTURE_TERM
                elif strength in NAMES_PICTURE and position < named + STRONG_TAGS:
                    level[t] = max(level[t], STRONG_TERM)
        weight = {t: round(b + SUPPORT_WEIGHT * min(support[t], SUPPORT_LIMIT), 6)
                  for t, b in best.items()}
        whole = " ".join(name_words)
        chosen = []
        for t, w in sorted(weight.items(), key=lambda kv: (-level[kv[0]], -kv[1], kv[0])):
            if set(t.split()) <= own and not (level[t] == PICTURE_TERM and t != whole
                                              and t not in known):
                continue
            chosen.append((t, w, level[t]))
            if len(chosen) == TERMS_PER_SYMBOL:
                break
        return chosen


def search_terms(matcher, names, known, other_names=None, holders=TERM_HOLDERS):
    """({name: [strong terms]}, {name: [weak terms]}) for the names in
    catalogue order; known: {name: terms the symbol already has};
    other_names: {name: further names of its picture}. A term goes, at each
    strength, to the symbols offering it unless they show more than
    `holders` pictures (what the table of pictures names always goes); a
    filled form has the terms of its outline form."""
    other_names = other_names or {}
    present = set(names)
    outline = {n: n[:-len(".fill")] for n in names
               if n.endswith(".fill") and n[:-len(".fill")] in present}
    offers = {}
    # The pictures each term would go to at each strength: a symbol that only
    # adds badges to another's name shows its picture ("mobile.text" and
    # "mobile.2" are phones as "mobile" is).
    pictures = defaultdict(set)
    for name in names:
        if name in outline:
            continue
        offers[name] = matcher.scored_terms(words(name), known.get(name, ()),
                                            other_names.get(name, ()))
        for t, _, level in offers[name]:
            pictures[(t, level)].add(matcher.core(words(name)))
    strong, weak = {}, {}
    for n in names:
        kept = [(t, level) for t, _, level in offers[outline.get(n, n)]
                if level == PICTURE_TERM or len(pictures[(t, level)]) <= holders]
        strong[n] = [t for t, level in kept if level != WEAK_TERM]
        weak[n] = [t for t, level in kept if level == WEAK_TERM]
    return strong, weak
