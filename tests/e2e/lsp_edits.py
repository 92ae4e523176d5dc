"""Text edits as the protocol defines them, for the end-to-end sessions: a strict applier of the
protocol's rule, and models of how three editors apply a list, so that a session sees a list that
some editor would apply differently from what was meant.

The rule of an array of TextEdit: every edit refers to the unchanged document; no part of it is
changed by more than one edit, so ranges never overlap (touching is allowed); edits may share a
start only as any number of insertions followed by at most one removal or replacement; insertions
at one place appear in the text in the array's order. `apply_text_edits` refuses every other list
(EditListError) rather than apply it in some guessed way. The C++ tests have the same applier
(tests/compiler/server/apply_lsp_edits.h); both are checked on tests/data/lsp/edit_list_rule.json.

Positions count UTF-16 units within a line that "\\n" or "\\r\\n" ends, as the server counts them; a
position past its line's end stands at the line break, a line past the last one at the end of the
text."""

import json
import os

RULE_CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "lsp",
                          "edit_list_rule.json")


class EditListError(AssertionError):
    """A list of edits that breaks the protocol's rule."""


def offset_of(text, position):
    """The index in `text` of a protocol position."""
    start = 0
    for _ in range(position["line"]):
        line_feed = text.find("\n", start)
        if line_feed < 0:
            return len(text)
        start = line_feed + 1
    end = text.find("\n", start)
    end = len(text) if end < 0 else end
    if end > start and text[end - 1] == "\r":
        end -= 1
    offset, units = start, 0
    while offset < end and units < position["character"]:
        units += 2 if ord(text[offset]) > 0xFFFF else 1
        offset += 1
    return offset


def apply_content_changes(text, changes):
    """The text after the content changes of one "didChange", each applied to the text the ones
    before it left: a change without a range is the whole new text, a ranged one replaces its range
    (an end before the start stands at the start)."""
    for change in changes:
        if "range" not in change:
            text = change["text"]
            continue
        begin = offset_of(text, change["range"]["start"])
        end = max(begin, offset_of(text, change["range"]["end"]))
        text = text[:begin] + change["text"] + text[end:]
    return text


def _placed(text, edits):
    return [(offset_of(text, e["range"]["start"]), offset_of(text, e["range"]["end"]), e["newText"]) for e in edits]


def apply_text_edits(text, edits):
    """The text with the edits applied by the protocol's rule; EditListError for a list that
    breaks it, naming the first edit that does."""
    placed = _placed(text, edits)
    for index, (begin, end, _) in enumerate(placed):
        if end < begin:
            raise EditListError(f"edit {index} ends before it starts: {edits[index]!r}")
    # By start; at one start the array's order stays (sorted() is stable).
    order = sorted(range(len(placed)), key=lambda i: placed[i][0])
    out, at, removed_here, previous = [], 0, False, None
    for index in order:
        begin, end, new_text = placed[index]
        if previous is not None and placed[previous][0] == begin and removed_here:
            raise EditListError(f"edit {index} shares its start with the removal of edit {previous} listed before it: "
                                f"{edits!r}")
        if begin < at:
            raise EditListError(f"edit {index} overlaps edit {previous}: {edits!r}")
        out.append(text[at:begin])
        out.append(new_text)
        at, removed_here, previous = end, end > begin, index
    out.append(text[at:])
    return "".join(out)


# --- how editors apply a list (models of their code, for lists that the rule allows) ---

def vscode_text_document(text, edits):
    """The applier of the text-document library of Visual Studio Code's protocol layer: edits
    sorted by start (stable), an edit starting before the end of the previous one throws."""
    out, at = [], 0
    for begin, end, new_text in sorted(_placed(text, edits), key=lambda p: p[0]):
        if begin < at:
            return "error: Overlapping edit"
        out.append(text[at:begin])
        out.append(new_text)
        at = end
    out.append(text[at:])
    return "".join(out)


def neovim(text, edits):
    """Neovim 0.7: edits sorted from the last start to the first, at one start the last listed
    first, each applied to the buffer as it then is, at the positions the edit names."""
    order = sorted(range(len(edits)), key=lambda i: (edits[i]["range"]["start"]["line"],
                                                     edits[i]["range"]["start"]["character"], i), reverse=True)
    for index in order:
        edit = edits[index]
        begin, end = offset_of(text, edit["range"]["start"]), offset_of(text, edit["range"]["end"])
        text = text[:begin] + edit["newText"] + text[end:]
    return text


def eglot(text, edits):
    """Emacs eglot 1.9: every range becomes a pair of markers first, then the edits are applied
    from the last listed to the first, each as a removal followed by an insertion at its start.
    A marker inside a removed part goes to its start; a marker where text is inserted stays in
    front of it."""
    markers = [[b, e] for b, e, _ in _placed(text, edits)]
    for index in reversed(range(len(edits))):
        begin, end = markers[index]
        new_text = edits[index]["newText"]
        text = text[:begin] + new_text + text[end:]
        for pair in markers:
            for side, at in enumerate(pair):
                if at > begin:
                    at = max(begin, at - (end - begin))
                    pair[side] = at + len(new_text) if at > begin else at
    return text


CLIENTS = {"vscode": vscode_text_document, "neovim": neovim, "eglot": eglot}


BLANKS = " \t\r\n"


def smallest_edit_problems(text, edits):
    """What keeps a formatting answer from being the smallest edits that change blanks apart from
    words: an edit that changes nothing, one whose replaced and new text begin or end alike (a
    line break's carriage return stays with its line feed), one that changes blanks together with
    a word (it holds one, and what it replaces or inserts begins or ends with a blank)."""
    problems = []
    for index, (begin, end, new_text) in enumerate(_placed(text, edits)):
        old = text[begin:max(begin, end)]
        where = f"edit {index} {edits[index]['range']} ({old!r} -> {new_text!r})"
        if old == new_text:
            problems.append(where + " changes nothing")
        if old and new_text and old[0] == new_text[0] and not old.startswith("\r\n"):
            problems.append(where + " begins with what it keeps")
        if old and new_text and old[-1] == new_text[-1] and not old.endswith("\r\n"):
            problems.append(where + " ends with what it keeps")
        word = old.strip(BLANKS) or new_text.strip(BLANKS)
        at_an_end = any(part and (part[0] in BLANKS or part[-1] in BLANKS) for part in (old, new_text))
        if word and at_an_end:
            problems.append(where + " changes blanks together with more than blanks")
    return problems


def client_results(text, edits):
    """What each editor model makes of the list."""
    return {name: apply(text, edits) for name, apply in CLIENTS.items()}


def rule_cases():
    """The shared cases of the rule, their edits as protocol TextEdits."""
    with open(RULE_CASES, encoding="utf-8") as f:
        cases = json.load(f)["cases"]
    for case in cases:
        case["edits"] = [{"range": {"start": {"line": a, "character": b}, "end": {"line": c, "character": d}},
                          "newText": t} for a, b, c, d, t in case["edits"]]
    return cases
