"""A long-lived server answers as a fresh one: seeded random sessions on a small project of several
files (classes and a derived class, constants folded across files, an instance, tweens, late
constants such as `#method_name`, globals, code for one compiler and platform) make steps that
change bodies, declarations, constants, bases and includes, duplicate declarations, type keys one by
one (taken in place where the server can), save, close and open documents, change, create and delete
files on disk (reported as the client's watcher reports them), change the settings ("simulate" and
the start file), each session under its own command-line options (diagnostic levels, legacy mode, a
memory budget that leaves a large file out). Aimed steps change what other files depend on and undo
it later (AIMED, KEYED): a method that others call renamed or its arguments changed, a base or a
member that derived classes of other files use, a constant that other files fold, a global's type,
an include put above another's, a declaration repeated in a file included above or below the
original's, an inheritance cycle across two files, lines of a body above other declarations typed
key by key or put in and taken out, the file that the budget leaves out made small, made to fit
alone, charged after a padded file or no longer included. At checkpoints (every few steps and after
each aimed one), once the server has settled (a request that waits for the analysis is answered), a
fresh server is started on the same disk with the same settings, options and open documents, and
every answer is compared as the server wrote it: the last diagnostics of each file, document
symbols, semantic tokens, folding, formatting, code actions, and hover, definition, references,
highlights and completion at sampled places (names, include names, folded constants, tween names,
late constants), hover, definition, highlights and references wherever the names occur that the
aimed steps since the last checkpoint may move, and the workspace symbols and the edits of the
workspace commands. What a server resolves on request (references and highlights resolve every file,
a document opened or edited in place resolves its own) shows in its highlighting, so both are first
asked for references, which resolve every file. The log is not compared: its records carry times and
the pool's interleaving.

A failure names the seed, the options and every step so far; `KESTRO_LONG_LIVED_SEEDS=1,2` or
`=1..20` runs other seeds, `KESTRO_LONG_LIVED_STEPS` another number of steps."""

import json
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_edits import apply_content_changes  # noqa: E402
from lsp_project import SETTINGS_CAPABILITIES, ProjectSession, uri_of, with_capabilities  # noqa: E402

CAPABILITIES = with_capabilities(SETTINGS_CAPABILITIES, {
    "window": {"workDoneProgress": True},
    "workspace": {"applyEdit": True,
                  "didChangeWatchedFiles": {"dynamicRegistration": True, "relativePatternSupport": True}}})
# The workspace commands compared: the edits each asks the editor to apply (refused, so that the
# session goes on as it was).
COMMANDS = (("applyAllCodeActions", [{"openOnly": False}]), ("autoformatAll", [{"openOnly": False}]))
CREATED, CHANGED, DELETED = 1, 2, 3
CONTENT_MODIFIED = -32801

CONSTS = ("constant int32 LIMIT = 10\n"
          "constant int32 SCALED = ::LIMIT * 2\n"
          "constant string ORIGIN = #method_name\n"
          "int32 g_counter = 0\n")
SHAPES = ('#include "consts.k"\n'
          "define baseobj Shape\n"
          "    property int32 size = ::LIMIT\n"
          "    property int32 weight = 2\n"
          "    constant int32 OWN = ::SCALED + 1\n"
          "    method area() returns int32\n"
          "        return .size * Shape::OWN\n"
          "    end\n"
          "end\n"
          "define Shape Ball\n"
          "    property real32 speed = 1.0\n"
          "    method spin(int32 turns)\n"
          "        .speed = 2.0 in 100 tween quad_in\n"
          "        g_counter = g_counter + turns\n"
          "    end\n"
          "end\n")
WORLD = ('#include "shapes.k"\n'
         "instance Ball g_ball\n"
         "    .size = ::SCALED\n"
         "end\n"
         "Ball g_other\n"
         "#if #win32\n"
         "int32 g_platform = 1\n"
         "#else\n"
         'string g_platform = "other"\n'
         "#end\n"
         "#if #jit\n"
         "constant int32 MODE = 1\n"
         "#else\n"
         "constant int32 MODE = 2\n"
         "#end\n"
         "method world_step(int32 n) returns int32\n"
         "    string where = #method_name\n"
         "    g_ball.spin(n)\n"
         "    return g_ball.area() + ::LIMIT + ::MODE\n"
         "end\n"
         "define Ball Racer\n"
         "    property int32 laps = Shape::OWN + ::SCALED\n"
         "    method race() returns int32\n"
         "        .spin(.laps + .weight)\n"
         "        return .size + .area() + ::SCALED\n"
         "    end\n"
         "end\n")
MAIN = ('#include "consts.k"\n'
        '#include "shapes.k"\n'
        '#include "world.k"\n'
        "int32 g_score = ::LIMIT + ::SCALED\n"
        "method run_tick()\n"
        "    g_score = world_step(g_score)\n"
        "    g_other.speed = 0.5 in 50 tween linear\n"
        "end\n")
ALT = ('#include "world.k"\n'
       "method alt_main()\n"
       "    g_counter = world_step(::LIMIT + ::SCALED)\n"
       "end\n")
# Declarations of the same names as those of the other files, in a file that none includes: the
# aimed steps include it above or below the originals.
TWIN = ("define baseobj Ball\n"
        "    property int32 size = 1\n"
        "end\n"
        "int64 g_score = 1\n"
        "constant int32 LIMIT = 3\n"
        "method world_step(int32 n) returns int32\n"
        "    return n\n"
        "end\n")
FILES = {"consts.k": CONSTS, "shapes.k": SHAPES, "world.k": WORLD, "main.k": MAIN, "alt.k": ALT, "twin.k": TWIN}
# The start files the settings choose between; neither is deleted.
STARTS = ("main.k", "alt.k")


# The changes of one line, a table walked by `mutate`: a line that the pattern finds becomes one of
# the replacements (a function of the match).
MUTATIONS = (
    ("constant", r"^(\s*constant int32 \w+ = ).*$",
     (lambda m: m[1] + "7", lambda m: m[1] + "::LIMIT + 3", lambda m: m[1] + "::SCALED * 2",
      lambda m: m[1] + "Shape::OWN - 1", lambda m: m[1] + "::MISSING", lambda m: m[1] + "::MODE + 1")),
    ("base", r"^define (\w+) (\w+)$",
     (lambda m: "define baseobj " + m[2], lambda m: "define Shape " + m[2], lambda m: "define stobj " + m[2],
      lambda m: "define Ball " + m[2])),
    ("body", r"^(\s+)(g_score = |g_counter = |return |\.speed = |g_ball\.|string where = ).*$",
     (lambda m: m[1] + "g_score = g_score + ::SCALED", lambda m: m[1] + "g_counter = g_counter + 1",
      lambda m: m[1] + "return ::LIMIT", lambda m: m[1] + ".speed = 3.0 in 10 tween quad_out",
      lambda m: m[1] + "g_ball.spin(::LIMIT)", lambda m: m[1] + "int32 local = ::MODE",
      lambda m: m[1] + "string where = #method_name", lambda m: m[1] + "g_missing(1)")),
    ("declaration", r"^(\s*)property (\w+) (\w+)(.*)$",
     (lambda m: f"{m[1]}property int64 {m[3]}{m[4]}", lambda m: f'{m[1]}property string {m[3]} = "s"',
      lambda m: f"{m[1]}property {m[2]} {m[3]}_renamed{m[4]}")),
    ("method", r"^(\s*)method (\w+)\((.*)\)(.*)$",
     (lambda m: f"{m[1]}method {m[2]}({m[3]})", lambda m: f"{m[1]}method {m[2]}(int32 extra){m[4]}",
      lambda m: f"{m[1]}method {m[2]}_other({m[3]}){m[4]}", lambda m: f"{m[1]}method {m[2]}({m[3]}) returns string")),
    ("global", r"^(\w+) (g_\w+)( = .*)?$",
     (lambda m: f"{m[1]} {m[2]}", lambda m: f"int64 {m[2]} = 5", lambda m: f"{m[1]} {m[2]}2{m[3] or ''}")),
    ("tween", r"^(.* tween )(\w+)$",
     (lambda m: m[1] + "linear", lambda m: m[1] + "quad_in", lambda m: m[1] + "quad_out", lambda m: m[1] + "bogus")),
    ("late constant", r"^(.*)#method_name$",
     (lambda m: m[1] + "#method_signature", lambda m: m[1] + "#type_of", lambda m: m[1] + "#method_name")),
    ("include", r'^#include "(\w+)\.k"$',
     (lambda m: '#include "consts.k"', lambda m: '#include "shapes.k"', lambda m: '#include "world.k"',
      lambda m: '#include "extra.k"', lambda m: '#include "gone.k"', lambda m: "")),
    ("condition", r"^#if #(\w+)$", (lambda m: "#if #win32", lambda m: "#if #jit", lambda m: "#if #mobile")),
)
# Lines put in anywhere.
INSERTED = ('#include "consts.k"\n', '#include "extra.k"\n', "int32 g_added = ::LIMIT\n",
            "constant int32 ADDED = ::SCALED + ::LIMIT\n", "    g_counter = g_counter + ::LIMIT\n",
            "define Shape Crate\nend\n", "method run_tick()\nend\n", "instance Ball g_third\n    .speed = 1.5\nend\n",
            "instance Ball g_fourth\n    method hop() returns int32\n        return .size + ::LIMIT\n    end\n"
            "    .size = .hop()\nend\n",
            "    .speed = 1.0 in 10 tween linear\n", "end\n", "method broken(\n")
# What is typed key by key, and where: blanks before or after a name or at a line's end and an
# empty line (which the server takes in place where it can), letters and digits after a name.
TYPED = ((" ", "before"), ("  ", "after"), ("\t ", "line end"), ("\n", "line start"), ("x", "after"),
         ("_2", "after"), ("1", "after"))
EXTRA = ("define Shape Crate\n"
         "    method crate_size() returns int32\n"
         "        return .size + ::LIMIT\n"
         "    end\n"
         "end\n")


def swap(pattern, replacement):
    """A change of a text: the first match of `pattern` (a multi-line regular expression) replaced;
    none where it does not match."""
    compiled = re.compile(pattern, re.M)
    return lambda text: compiled.sub(replacement, text, count=1) if compiled.search(text) else None


def on_top(block):
    """The way there and back of a block put at a text's top: there where the text lacks it, back
    where it has it (taken out wherever it is)."""
    return (lambda text: None if block in text else block + text,
            lambda text: text.replace(block, "", 1) if block in text else None)


def bulk_of(lines):
    """The bulk file: `lines` globals."""
    return "".join(f"int32 g_bulk{i} = {i}\n" for i in range(lines))


# The budget leaves out a file of more than its bytes beside those charged before it (a budget of
# 96 MiB leaves (96 - 64) MiB / 200 = 167,772 bytes of source): the bulk file at its full size (213,780), one that fits alone but not beside
# a padded consts.k (7,000 lines: 165,780; the pad: 10,070), a small one.
BULK_LINES, BULK_NEAR_LINES, BULK_SMALL_LINES = 9000, 7000, 40
PAD = "".join(f"int32 g_pad{i} = {i}\n" for i in range(490))


def resized(lines, fits):
    """The bulk file at `lines` lines where its size passes `fits` (a test of its length)."""
    return lambda text: bulk_of(lines) if fits(len(text)) else None


# The names that twin.k repeats.
TWINNED = ("Ball", "size", "g_score", "LIMIT", "world_step")
# Steps aimed at what crosses files, a table walked by `LongLivedSessions.aimed`: what is done, the
# file changed (its document when open, else on disk), the way there and the way back (functions
# of the text, none where they do not apply: the way there is taken where it applies, else the way
# back), the names whose answers in every file the change may move (asked at the next checkpoint
# wherever they occur), and a file that must be on disk for the row to apply.
AIMED = (
    # Methods that other files call: renamed, their arguments or results changed.
    ("a method that other files call renamed", "shapes.k", swap(r"^(    method )area\(", r"\1area_renamed("),
     swap(r"^(    method )area_renamed\(", r"\1area("), ("area", "area_renamed", "race"), None),
    ("an argument added to a method that other files call", "shapes.k",
     swap(r"^(    method spin\()int32 turns\)", r"\1int32 turns, string how)"),
     swap(r"^(    method spin\()int32 turns, string how\)", r"\1int32 turns)"), ("spin", "turns", "how"), None),
    ("an argument retyped of a method that other files call", "shapes.k",
     swap(r"^(    method spin\()int32 turns\)", r"\1string turns)"),
     swap(r"^(    method spin\()string turns\)", r"\1int32 turns)"), ("spin", "turns"), None),
    ("the result retyped of a method that other files call", "shapes.k",
     swap(r"^(    method area\(\) returns )int32$", r"\1string"),
     swap(r"^(    method area\(\) returns )string$", r"\1int32"),
     ("area",), None),
    ("a global method that other files call renamed", "world.k", swap(r"^method world_step\(", "method world_stride("),
     swap(r"^method world_stride\(", "method world_step("), ("world_step", "world_stride"), None),
    ("an argument added to a global method that other files call", "world.k",
     swap(r"^(method world_step\()int32 n\)", r"\1int32 n, int32 m)"),
     swap(r"^(method world_step\()int32 n, int32 m\)", r"\1int32 n)"), ("world_step", "n"), None),
    # Bases and members that derived classes of other files use.
    ("a base changed that a derived class of another file uses", "shapes.k",
     swap(r"^define Shape Ball$", "define baseobj Ball"), swap(r"^define baseobj Ball$", "define Shape Ball"),
     ("Ball", "size", "weight", "area", "OWN"), None),
    ("a derived class's base changed", "world.k", swap(r"^define Ball Racer$", "define Shape Racer"),
     swap(r"^define Shape Racer$", "define Ball Racer"), ("Racer", "spin", "speed", "weight"), None),
    ("a base's property removed that a derived class of another file uses", "shapes.k",
     swap(r"^    property int32 weight = 2\n", ""),
     swap(r"^(    property \w+ size = .*\n)", r"\1    property int32 weight = 2\n"), ("weight", "size"), None),
    ("a base's property retyped", "shapes.k", swap(r"^(    property )int32( size = )::LIMIT$", r'\1string\2"big"'),
     swap(r'^(    property )string( size = )"big"$', r"\1int32\2::LIMIT"), ("size",), None),
    ("a base's constant removed that another file folds", "shapes.k",
     swap(r"^    constant int32 OWN = ::SCALED \+ 1\n", ""),
     swap(r"^(?=    method area)", "    constant int32 OWN = ::SCALED + 1\n"), ("OWN", "laps"), None),
    ("a base's constant retyped", "shapes.k",
     swap(r"^(    constant )int32( OWN = )::SCALED \+ 1$", r"\1real32\g<2>1.5"),
     swap(r"^(    constant )real32( OWN = )1\.5$", r"\1int32\2::SCALED + 1"), ("OWN", "laps"), None),
    ("a method added to a derived class that overrides the base's", "world.k",
     swap(r"^(define Ball Racer\n)(?!    method spin)", r"\1    method spin(int32 turns) override\n        g_counter = turns\n    end\n"),
     swap(r"^    method spin\(int32 turns\) override\n        g_counter = turns\n    end\n", ""), ("spin", "Racer", "turns"), None),
    ("an argument renamed of a method that others call", "shapes.k",
     swap(r"^(    method spin\(int32 )turns\)\n(.*\n.*)\+ turns\n", r"\1laps_done)\n\2+ laps_done\n"),
     swap(r"^(    method spin\(int32 )laps_done\)\n(.*\n.*)\+ laps_done\n", r"\1turns)\n\2+ turns\n"), ("spin", "laps_done"), None),
    ("a member added to a derived class that names the base's", "world.k",
     swap(r"^(define Ball Racer\n)(?!    property int32 size = 3\n)",
          r"\1    property int32 size = 3\n    constant int32 OWN = 4\n"),
     swap(r"^    property int32 size = 3\n    constant int32 OWN = 4\n", ""), ("size", "OWN", "Racer"), None),
    # Constants folded in other files' constants and bodies.
    ("a constant's value changed that other files fold", "consts.k", swap(r"^(constant int32 LIMIT = )10$", r"\g<1>12"),
     swap(r"^(constant int32 LIMIT = )12$", r"\g<1>10"), ("LIMIT", "SCALED", "OWN", "size"), None),
    ("a constant's type changed that other files fold", "consts.k",
     swap(r"^constant int32 LIMIT = 10$", 'constant string LIMIT = "ten"'),
     swap(r'^constant string LIMIT = "ten"$', "constant int32 LIMIT = 10"), ("LIMIT", "SCALED"), None),
    ("a folded constant's value changed", "consts.k", swap(r"^(constant int32 SCALED = ::LIMIT \* )2$", r"\g<1>3"),
     swap(r"^(constant int32 SCALED = ::LIMIT \* )3$", r"\g<1>2"), ("SCALED", "OWN", "laps"), None),
    ("a folded constant's type changed", "consts.k",
     swap(r"^constant int32 SCALED = ::LIMIT \* 2$", "constant real32 SCALED = 2.5"),
     swap(r"^constant real32 SCALED = 2\.5$", "constant int32 SCALED = ::LIMIT * 2"), ("SCALED", "OWN", "laps"), None),
    # Globals used in other files' bodies.
    ("a global's type changed that other files use", "consts.k",
     swap(r"^int32 g_counter = 0$", 'string g_counter = "none"'),
     swap(r'^string g_counter = "none"$', "int32 g_counter = 0"), ("g_counter",), None),
    ("an instance's class changed that another file uses", "world.k", swap(r"^Ball g_other$", "Shape g_other"),
     swap(r"^Shape g_other$", "Ball g_other"), ("g_other", "speed"), None),
    # Includes: those added above another's, or swapped, change the build order.
    ("an include added above the start file's", "main.k", swap(r'\A(?!#include "world\.k"\n)', '#include "world.k"\n'),
     swap(r'\A#include "world\.k"\n(?=[\s\S]*^#include "world\.k"$)', ""),
     ("Ball", "Shape", "g_counter", "world_step"), None),
    ("the start file's first includes swapped", "main.k",
     swap(r'^#include "consts\.k"\n#include "shapes\.k"\n', '#include "shapes.k"\n#include "consts.k"\n'),
     swap(r'^#include "shapes\.k"\n#include "consts\.k"\n', '#include "consts.k"\n#include "shapes.k"\n'),
     ("Ball", "Shape", "LIMIT", "world_step", "g_score"), None),
    ("the start file's last includes swapped", "main.k",
     swap(r'^#include "shapes\.k"\n#include "world\.k"\n', '#include "world.k"\n#include "shapes.k"\n'),
     swap(r'^#include "world\.k"\n#include "shapes\.k"\n', '#include "shapes.k"\n#include "world.k"\n'),
     ("Ball", "Racer", "world_step"), None),
    ("an include added above another file's", "world.k", *on_top('#include "consts.k"\n'), ("LIMIT", "g_counter"),
     None),
    ("an include added above the other start file's", "alt.k", *on_top('#include "shapes.k"\n'), ("world_step",), None),
    # An include of the file that the steps create and delete on disk: missing, then come, gone and back.
    ("an include of a file that may come or go", "world.k", *on_top('#include "extra.k"\n'),
     ("Crate", "crate_size", "Ball"), None),
    # Declarations repeated in a file included above the original's (consts.k, which the others
    # include first) or in one that these steps include above or below the originals (twin.k), so
    # that which one is first follows the build order.
    ("a class repeated above the original's include", "consts.k",
     *on_top("define baseobj Ball\n    property int32 size = 1\nend\n"), ("Ball", "size", "speed", "g_ball"), None),
    ("a global repeated above the original's include", "consts.k", *on_top("int64 g_score = 1\n"), ("g_score",), None),
    ("a method repeated above the original's include", "consts.k",
     *on_top("method world_step(int32 n) returns int32\n    return n\nend\n"), ("world_step",), None),
    ("a file of repeated declarations included last", "main.k",
     swap(r'^(#include "world\.k"\n)(?![\s\S]*^#include "twin\.k"$)', r'\1#include "twin.k"\n'),
     swap(r'^(#include "world\.k"\n)#include "twin\.k"\n', r"\1"), TWINNED, "twin.k"),
    ("the include of a file of repeated declarations moved above the originals'", "main.k",
     swap(r'\A([\s\S]*?^#include "world\.k"\n)#include "twin\.k"\n', r'#include "twin.k"\n\1'),
     swap(r'\A#include "twin\.k"\n([\s\S]*?^#include "world\.k"\n)', r'\1#include "twin.k"\n'), TWINNED, "twin.k"),
    ("a file of repeated declarations included above another file's include", "world.k",
     *on_top('#include "twin.k"\n'), TWINNED, "twin.k"),
    ("a class repeated in the start file above its includes", "main.k", *on_top("define stobj Shape\nend\n"),
     ("Shape", "Ball", "OWN"), None),
    ("a global repeated in the start file above its includes", "main.k", *on_top('string g_counter = "x"\n'),
     ("g_counter",), None),
    # Inheritance cycles across two files, made and broken.
    ("an inheritance cycle made across two files", "shapes.k", swap(r"^define baseobj Shape$", "define Racer Shape"),
     swap(r"^define Racer Shape$", "define baseobj Shape"), ("Shape", "Racer", "Ball", "size", "OWN"), None),
    ("a two-class inheritance cycle made across two files", "shapes.k",
     swap(r"^define Shape Ball$", "define Racer Ball"),
     swap(r"^define Racer Ball$", "define Shape Ball"), ("Ball", "Racer", "spin", "laps"), None),
    # Lines added and removed in the bodies of files that others use: the declarations below move.
    ("lines added to a body above other declarations", "shapes.k",
     swap(r"^(    method area\(\) returns \w+\n)(?!        int32 first)",
          r"\1        int32 first = .size\n        int32 second = first + ::LIMIT\n"),
     swap(r"^        int32 first = \.size\n        int32 second = first \+ ::LIMIT\n", ""),
     ("Ball", "speed", "spin", "turns", "first"), None),
    ("a body line removed above other declarations", "shapes.k", swap(r"^        return \.size \* Shape::OWN\n", ""),
     swap(r"^(    method area\(\) returns \w+\n)", r"\1        return .size * Shape::OWN\n"), ("Ball", "spin", "area"),
     None),
    ("lines added to a global method's body above a class", "world.k",
     swap(r"^(    string where = #method_name\n)(?!    int32 extra)",
          r"\1    int32 extra = n\n    extra = extra + ::LIMIT\n"),
     swap(r"^    int32 extra = n\n    extra = extra \+ ::LIMIT\n", ""), ("Racer", "laps", "race", "extra"), None),
    # The file that the budget leaves out made small or back, included or not, or charged after a
    # padded file.
    ("the file left out by the budget made small", "bulk.k", resized(BULK_SMALL_LINES, lambda n: n > 100000),
     resized(BULK_LINES, lambda n: n < 100000), ("g_bulk1",), "bulk.k"),
    ("the file left out by the budget made to fit alone", "bulk.k", resized(BULK_NEAR_LINES, lambda n: n > 200000),
     resized(BULK_LINES, lambda n: 100000 < n < 200000), ("g_bulk1",), "bulk.k"),
    ("a file included before the bulk file padded", "consts.k", lambda text: None if PAD in text else text + PAD,
     lambda text: text.replace(PAD, "", 1) if PAD in text else None, ("g_bulk1", "g_pad1"), "bulk.k"),
    ("the file left out by the budget no longer included", "world.k", swap(r'^#include "bulk\.k"\n', ""),
     swap(r"\A", '#include "bulk.k"\n'), ("g_bulk1",), "bulk.k"),
    ("the file left out by the budget included first", "main.k", *on_top('#include "bulk.k"\n'),
     ("g_bulk1", "LIMIT"), "bulk.k"),
)
# What is typed key by key and taken back key by key in the method bodies of files that others use:
# what is done, the file (opened first when closed), after what the keys go (a multi-line regular
# expression: its first match's end), the keys (taken back when they follow it), and the names
# whose answers may move.
KEYED = (
    ("typed inside a body line", "shapes.k", r"return \.size", " + 1", ("Ball", "area", "spin")),
    ("a body line typed above other declarations", "shapes.k", r"^    method area\(\) returns \w+$",
     "\n        int32 typed = 1", ("Ball", "speed", "spin", "turns")),
    ("a method's name typed that other files call", "shapes.k", r"^    method spin", "_x", ("spin", "spin_x")),
    ("an argument typed into a class's method that other files call", "shapes.k", r"^    method spin\(int32 turns",
     ", int32 more", ("spin", "turns", "more")),
    ("a property's name typed that a derived class of another file uses", "shapes.k", r"^    property int32 weight",
     "_x", ("weight", "weight_x", "Racer")),
    ("a method typed into a derived class", "world.k", r"^define Ball Racer$",
     "\n    method fresh() returns int32\n        return 1\n    end", ("Racer", "fresh", "spin")),
    ("typed inside a call in a global method", "world.k", r"g_ball\.spin\(n", " + 1", ("spin", "world_step")),
    ("a body line typed above a class", "world.k", r"^    string where = #method_name$", "\n    g_counter = n",
     ("Racer", "race", "laps", "g_counter")),
    ("typed inside a derived class's body", "world.k", r"return \.size", " * 2", ("Racer", "area", "size")),
    ("blanks typed inside a body line of a file that others use", "shapes.k", r"return \.size \*", "  ",
     ("Ball", "area", "OWN")),
    ("empty lines typed in a body above a class", "world.k", r"^    g_ball\.spin\(n\)$", "\n\n",
     ("Racer", "laps", "race")),
    ("a digit typed into a constant that other files fold", "consts.k", r"^constant int32 LIMIT = 10", "0",
     ("LIMIT", "SCALED", "OWN", "laps")),
    ("a digit typed into a class's constant that other files fold", "shapes.k", r"^    constant int32 OWN = ::SCALED \+ 1",
     "0", ("OWN", "laps", "SCALED")),
)


def mutate(generator, text):
    """The text with one of its lines changed by a row of MUTATIONS, a line put in or taken away,
    an include moved to the top, or a declaration repeated; and what was done."""
    lines = text.split("\n")
    choice = generator.random()
    if choice < 0.6:
        candidates = [(i, kind, pattern, replacements) for i, line in enumerate(lines)
                      for kind, pattern, replacements in MUTATIONS if re.match(pattern, line)]
        if candidates:
            i, kind, pattern, replacements = generator.choice(candidates)
            lines[i] = generator.choice(replacements)(re.match(pattern, lines[i]))
            return "\n".join(lines), f"{kind} on line {i}"
    if choice < 0.75:
        i = generator.randrange(len(lines))
        inserted = generator.choice(INSERTED)
        lines.insert(i, inserted[:-1])
        return "\n".join(lines), f"inserted {inserted!r} at line {i}"
    if choice < 0.82 and len(lines) > 2:
        i = generator.randrange(len(lines) - 1)
        removed = lines.pop(i)
        return "\n".join(lines), f"removed line {i} {removed!r}"
    includes = [i for i, line in enumerate(lines) if line.startswith("#include")]
    if choice < 0.9 and includes:
        i = generator.choice(includes)
        lines.insert(0, lines.pop(i))
        return "\n".join(lines), f"include of line {i} moved to the top"
    heads = [i for i, line in enumerate(lines) if re.match(r"^(define|method) ", line)]
    if heads:
        i = generator.choice(heads)
        end = next((j for j in range(i + 1, len(lines)) if lines[j] == "end"), len(lines) - 1)
        block = lines[i:end + 1]
        return "\n".join(lines[:-1] + block + [lines[-1]]), f"declaration of line {i} repeated"
    return text + "int32 g_tail = 1\n", "a global added at the end"


def names_in(text):
    """(line, character, word) of every name, `#` constant and include name of the text."""
    found = []
    for number, line in enumerate(text.split("\n")):
        for match in re.finditer(r'#?[A-Za-z_][A-Za-z_0-9]*(\.k")?', line):
            found.append((number, match.start(), match.group(0)))
    return found


def project_files(bulk):
    """The files a session starts with; with the bulk file, which world.k includes and uses."""
    files = dict(FILES)
    if bulk:
        files["bulk.k"] = bulk_of(BULK_LINES)
        files["world.k"] = '#include "bulk.k"\n' + files["world.k"].replace(
            "    g_ball.spin(n)\n", "    g_ball.spin(n)\n    g_bulk1 = n\n")
    return files


def chosen_seeds(text):
    """The seeds that "1,4,10..20" names: numbers and ranges (both ends included)."""
    seeds = []
    for part in text.split(","):
        first, _, last = part.partition("..")
        seeds.extend(range(int(first), int(last or first) + 1))
    return seeds


class Party:
    """One server of a comparison and what it told: the last diagnostics of each URI and the edits
    the workspace commands asked for. Requests of the server are answered as an editor answers them (the
    settings asked for are the current ones)."""

    def __init__(self, server, settings):
        self.server = server
        self.settings = settings
        self.published = {}
        self.edits = []

    def pump(self, predicate):
        while True:
            message = self.server.next_message()
            if message is None:
                raise AssertionError("the server's output ended; log:\n" + "".join(self.server.stderr_lines[-50:]))
            method = message.get("method")
            if method is not None and "id" in message:
                result = [self.settings()] if method == "workspace/configuration" else None
                if method == "workspace/applyEdit":
                    self.edits.append(message["params"]["edit"])
                    result = {"applied": False}
                self.server.send({"jsonrpc": "2.0", "id": message["id"], "result": result})
            if method == "textDocument/publishDiagnostics":
                self.published[message["params"]["uri"]] = message["params"]["diagnostics"]
            if predicate(message):
                return message

    def ask(self, method, params):
        """The answer (result or error) to a request; asked again when a newer change made it
        wait for another reparse."""
        while True:
            request = self.server.request(method, params)
            response = self.pump(lambda m: "method" not in m and m.get("id") == request)
            if response.get("error", {}).get("code") != CONTENT_MODIFIED:
                return response.get("result", response.get("error"))

    def settle(self):
        """Waits until the server has ended the reparses that are due: the workspace's symbols
        wait for them, and come after their publications."""
        self.ask("workspace/symbol", {"query": "g_"})

    def diagnostics(self, uris):
        return {uri: self.published.get(uri, []) for uri in uris}


class LongLivedSessions(ProjectSession):

    def start_party(self, folder, options, settings):
        server = self.start(extra_args=("--reparsing-cooldown", "0", *options))
        party = Party(server, settings)
        response = server.response(server.request("initialize", lsp_cases.initialize_params(
            capabilities=CAPABILITIES, rootUri=uri_of(folder))))
        self.assertIn("result", response)
        server.notify("initialized")
        party.pump(lambda m: m.get("method") == "workspace/configuration")
        return party

    # ---- the session's state ----

    def path(self, name):
        return os.path.join(self.folder, name)

    def uri(self, name):
        return uri_of(self.path(name))

    def settings(self):
        return {"root": self.uri(self.start_file), "simulate": dict(self.simulate)}

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)
        self.disk[name] = text

    def notify(self, method, params):
        self.long.server.notify(method, params)

    def change(self, name, changes, what):
        self.versions[name] += 1
        self.notify("textDocument/didChange", {"textDocument": {"uri": self.uri(name), "version": self.versions[name]},
                                               "contentChanges": changes})
        self.open[name] = apply_content_changes(self.open[name], changes)
        self.steps.append(what)

    def open_document(self, name, text, what):
        self.closed_unchanged.discard(name)
        self.versions[name] = 1
        self.open[name] = text
        self.notify("textDocument/didOpen", {"textDocument": {"uri": self.uri(name), "languageId": "kestro",
                                                              "version": 1, "text": text}})
        self.steps.append(what)

    def report(self, changes):
        self.notify("workspace/didChangeWatchedFiles",
                    {"changes": [{"uri": self.uri(name), "type": kind} for name, kind in changes]})

    @staticmethod
    def line_change(text, new_text):
        """The ranged change that turns `text` into `new_text`: the lines between their common
        first and last lines."""
        old, new = text.split("\n"), new_text.split("\n")
        head = 0
        # At least one line is replaced: a text that only loses its last lines loses their line
        # breaks too.
        while head < min(len(old), len(new)) - 1 and old[head] == new[head]:
            head += 1
        tail = 0
        while tail < min(len(old), len(new)) - head and old[-1 - tail] == new[-1 - tail]:
            tail += 1
        if tail == 0:
            end = {"line": len(old) - 1, "character": len(old[-1].encode("utf-16-le")) // 2}
            replaced = "\n".join(new[head:])
        else:
            end = {"line": len(old) - tail, "character": 0}
            replaced = "".join(line + "\n" for line in new[head:len(new) - tail])
        return {"range": {"start": {"line": head, "character": 0}, "end": end}, "text": replaced}

    # ---- the steps ----

    def step(self, generator):
        names = sorted(self.disk)
        kind = generator.choices(
            ("edit", "type", "save", "close", "open", "disk", "create", "delete", "settings", "start", "aimed"),
            (30, 20, 8, 8, 10, 10, 4, 4, 6, 3, 45))[0]
        if kind == "aimed":
            if self.aimed(generator):
                return kind
            kind = "edit"
        closed = [name for name in names if name not in self.open]
        if kind == "open" or (kind in ("edit", "type", "save", "close") and not self.open):
            if not closed:
                kind = "edit"
            else:
                name = generator.choice(closed)
                text = self.disk[name]
                restored = generator.random() < 0.3
                if restored:
                    text, what = mutate(generator, text)
                self.open_document(name, text, f"open {name}" + (f" with {what}" if restored else ""))
                return
        if kind == "edit":
            name = generator.choice(sorted(self.open))
            text = self.open[name]
            new_text, what = mutate(generator, text)
            if generator.random() < 0.3:
                self.change(name, [{"text": new_text}], f"edit {name} whole: {what}")
            else:
                change = self.line_change(text, new_text)
                self.change(name, [change], f"edit {name}: {what}")
                if self.open[name] != new_text:
                    raise AssertionError(f"a line change missed its text: {change!r}")
        elif kind == "type":
            name = generator.choice(sorted(self.open))
            words = names_in(self.open[name])
            if not words:
                return self.step(generator)
            line, character, word = generator.choice(words)
            keys, where = generator.choice(TYPED)
            at = {"before": character, "after": character + len(word), "line start": 0,
                  "line end": len(self.open[name].split("\n")[line].encode("utf-16-le")) // 2}[where]
            if not keys.strip():
                kind = "blanks"
            for key in keys:
                self.change(name, [{"range": {"start": {"line": line, "character": at},
                                              "end": {"line": line, "character": at}}, "text": key}],
                            f"type {key!r} into {name} at {line}:{at}")
                line, at = (line + 1, 0) if key == "\n" else (line, at + 1)
        elif kind == "save":
            name = generator.choice(sorted(self.open))
            self.write(name, self.open[name])
            self.notify("textDocument/didSave", {"textDocument": {"uri": self.uri(name)}, "text": self.open[name]})
            self.steps.append(f"save {name}")
        elif kind == "close":
            name = generator.choice(sorted(self.open))
            self.notify("textDocument/didClose", {"textDocument": {"uri": self.uri(name)}})
            if self.open[name] == self.disk.get(name):
                self.closed_unchanged.add(name)
            del self.open[name]
            self.steps.append(f"close {name}")
        elif kind == "disk":
            if not closed:
                return
            name = generator.choice(closed)
            text, what = mutate(generator, self.disk[name])
            self.write(name, text)
            self.report([(name, CHANGED)])
            self.steps.append(f"on disk {name}: {what}")
        elif kind == "create":
            name = "extra.k" if "extra.k" not in self.disk else f"more{len(self.disk)}.k"
            self.write(name, EXTRA)
            self.report([(name, CREATED)])
            self.steps.append(f"create {name}")
        elif kind == "delete":
            candidates = [name for name in closed if name not in STARTS]
            if not candidates:
                return
            name = generator.choice(candidates)
            os.remove(self.path(name))
            del self.disk[name]
            self.report([(name, DELETED)])
            self.steps.append(f"delete {name}")
        elif kind == "settings":
            self.simulate = {"compiler": generator.choice(("JIT", "AOT")),
                             "platform": generator.choice(("win32", "osx", "ios", "android"))}
            self.notify("workspace/didChangeConfiguration", {"settings": {"kestro": self.settings()}})
            self.steps.append(f"simulate {self.simulate}")
        elif kind == "start":
            self.start_file = STARTS[1] if self.start_file == STARTS[0] else STARTS[0]
            self.notify("workspace/didChangeConfiguration", {"settings": {"kestro": self.settings()}})
            self.steps.append(f"start file {self.start_file}")
        return kind

    def aimed(self, generator):
        """A step of AIMED or KEYED, one that applies; half the time one of those taken there and not
        yet back, so that what is made is also undone, and a third of the rest one of those about
        the budget's file where there is one. Whether there was one."""
        rows = [row for row in AIMED if self.aimed_change(row) is not None] + [
            row for row in KEYED if self.keyed_at(row) is not None]
        if not rows:
            return False
        undone = [row for row in rows if row[0] in self.made]
        budget = [row for row in rows if row in AIMED and row[5] is not None]
        choice = generator.random()
        row = generator.choice(undone if undone and choice < 0.5 else budget if budget and choice > 0.66 else rows)
        if row in KEYED:
            self.keyed(row)
        else:
            name, (text, new_text, there) = row[1], self.aimed_change(row)
            what = f"{row[0]}{'' if there else ', back'}"
            if name not in self.open and generator.random() < 0.25:
                self.open_document(name, new_text, f"open {name} with {what}")
            elif name in self.open and generator.random() < 0.3:
                self.change(name, [{"text": new_text}], f"edit {name} whole: {what}")
            elif name in self.open:
                self.change(name, [self.line_change(text, new_text)], f"edit {name}: {what}")
            else:
                self.write(name, new_text)
                self.report([(name, CHANGED)])
                self.steps.append(f"on disk {name}: {what}")
            (self.made.add if there else self.made.discard)(row[0])
        self.watched.update(row[4])
        return True

    def aimed_change(self, row):
        """(text, new text, whether the way there) of a row of AIMED where it applies, else none."""
        _, name, there, back, _, needs = row
        text = self.open.get(name, self.disk.get(name))
        if text is None or (needs is not None and needs not in self.disk):
            return None
        for way, change in ((True, there), (False, back)):
            new_text = change(text)
            if new_text is not None and new_text != text:
                return text, new_text, way
        return None

    def keyed_at(self, row):
        """The offset after which a row of KEYED types, in its file's text, or none."""
        _, name, after, _, _ = row
        text = self.open.get(name, self.disk.get(name))
        match = None if text is None else re.search(after, text, re.M)
        return None if match is None else match.end()

    def keyed(self, row):
        """Types a row's keys one by one, or takes them back one by one (the last first) where they
        follow their place; the file is opened first when closed."""
        what, name, _, keys, _ = row
        if name not in self.open:
            self.open_document(name, self.disk[name], f"open {name}")
        at = self.keyed_at(row)
        back = self.open[name].startswith(keys, at)
        for i in reversed(range(len(keys))) if back else range(len(keys)):
            start, end = self.position(name, at + i), self.position(name, at + i + (1 if back else 0))
            self.change(name, [{"range": {"start": start, "end": end}, "text": "" if back else keys[i]}],
                        f"{what}: {'take back' if back else 'type'} {keys[i]!r} in {name} at "
                        f"{start['line']}:{start['character']}")

    def position(self, name, offset):
        text = self.open[name]
        return {"line": text.count("\n", 0, offset), "character": offset - (text.rfind("\n", 0, offset) + 1)}

    # ---- the comparison ----

    def documents(self):
        return sorted(set(self.disk) | set(self.open))

    def answers(self, party, sampler):
        """Every answer compared, in the order asked."""
        result = {}
        names = self.documents()
        uris = [self.uri(name) for name in names]
        result["diagnostics"] = party.diagnostics(uris)
        # What a server resolves shows in its highlighting, and the long-lived one resolved on
        # request what a fresh one has not (every file for the references and highlights of an
        # earlier checkpoint, a document opened unchanged or edited in place): references resolve
        # every file first, on both.
        result["references first"] = party.ask("textDocument/references", {
            "textDocument": {"uri": uris[0]}, "position": {"line": 0, "character": 0},
            "context": {"includeDeclaration": True}})
        result["workspace symbols"] = party.ask("workspace/symbol", {"query": ""})
        for name in names:
            document = {"textDocument": {"uri": self.uri(name)}}
            text = self.open.get(name, self.disk.get(name, ""))
            lines = text.split("\n")
            result[f"{name} symbols"] = party.ask("textDocument/documentSymbol", document)
            result[f"{name} tokens"] = party.ask("textDocument/semanticTokens/full", document)
            result[f"{name} folding"] = party.ask("textDocument/foldingRange", document)
            result[f"{name} formatting"] = party.ask("textDocument/formatting", dict(
                document, options={"tabSize": 4, "insertSpaces": True}))
            whole = {"start": {"line": 0, "character": 0}, "end": {"line": len(lines), "character": 0}}
            result[f"{name} code actions"] = party.ask("textDocument/codeAction", dict(
                document, range=whole, context={"diagnostics": party.published.get(self.uri(name), [])}))
            words = names_in(text)
            for line, character, word in sorted(sampler.sample(words, min(len(words), 4))):
                at = dict(document, position={"line": line, "character": character + len(word) // 2})
                where = f"{name} {line}:{character} {word}"
                result[f"{where} hover"] = party.ask("textDocument/hover", at)
                result[f"{where} definition"] = party.ask("textDocument/definition", at)
                result[f"{where} completion"] = party.ask("textDocument/completion", at)
                result[f"{where} highlights"] = party.ask("textDocument/documentHighlight", at)
                result[f"{where} references"] = party.ask("textDocument/references",
                                                          dict(at, context={"includeDeclaration": True}))
            # The names that the aimed steps since the last checkpoint may have moved, wherever
            # they occur (the first two places of each in each file).
            for word in sorted(self.watched):
                places = [m.start() for m in re.finditer(rf"(?<![\w#]){word}(?!\w)", text)][:2]
                for offset in places:
                    line = text.count("\n", 0, offset)
                    character = offset - (text.rfind("\n", 0, offset) + 1)
                    at = dict(document, position={"line": line, "character": character + len(word) // 2})
                    where = f"{name} {line}:{character} {word} (aimed)"
                    result[f"{where} hover"] = party.ask("textDocument/hover", at)
                    result[f"{where} definition"] = party.ask("textDocument/definition", at)
                    result[f"{where} highlights"] = party.ask("textDocument/documentHighlight", at)
                    result[f"{where} references"] = party.ask("textDocument/references",
                                                              dict(at, context={"includeDeclaration": True}))
        for command, arguments in COMMANDS:
            asked = len(party.edits)
            answer = party.ask("workspace/executeCommand", {"command": command, "arguments": arguments})
            result[f"command {command}"] = {"answer": answer, "edits": party.edits[asked:]}
        result["diagnostics at the end"] = party.diagnostics(uris)
        return result

    def checkpoint(self, number):
        fresh = self.start_party(self.folder, self.options, self.settings)
        for name in sorted(self.open):
            fresh.server.notify("textDocument/didOpen", {"textDocument": {
                "uri": self.uri(name), "languageId": "kestro", "version": self.versions[name],
                "text": self.open[name]}})
        fresh.settle()
        expected = self.answers(fresh, random.Random(self.seed * 1000 + number))
        found = self.answers(self.long, random.Random(self.seed * 1000 + number))
        self.long.settle()
        self.finish(fresh.server)
        self.watched = set()
        # A known difference: a document of no project file that is closed unchanged keeps its
        # trees in the long-lived server's analysis until the next reparse (closing it asks for
        # none), so the document requests about it answer from them, where a fresh server, which
        # never parsed it, has nothing. Only those answers are left out, of a document closed
        # unchanged and not opened since, that the long-lived server has symbols for and the fresh
        # one none. (The client cannot tell which reparse came after the close: a reparse may end
        # without a progress report.)
        stale = [name for name in sorted(self.closed_unchanged - set(self.open))
                 if expected.get(f"{name} symbols") is None and found.get(f"{name} symbols") is not None]
        for name in stale:
            for key in [key for key in expected if key.startswith(f"{name} ") and not key.startswith(f"{name} diag")]:
                del expected[key]
        differences = [key for key in expected if expected[key] != found.get(key)]
        if differences:
            shown = "differing: " + ", ".join(differences) + "\n" + "\n".join(
                f"{key}:\n  long-lived: {json.dumps(found.get(key))[:1500]}\n"
                f"  fresh:      {json.dumps(expected[key])[:1500]}" for key in differences[:6])
            self.fail(f"seed {self.seed}, options {self.options}, checkpoint {number}: {len(differences)} answers "
                      f"differ\n{shown}\nsteps:\n" + "\n".join(f"  {i}. {s}" for i, s in enumerate(self.steps))
                      + "\nopen documents:\n" + self.shown_texts(self.open) + "\ndisk:\n"
                      + self.shown_texts(self.disk))
        return len(expected)

    @staticmethod
    def shown_texts(texts):
        return "\n".join(f"--- {name}\n" + (text if len(text) < 4000 else f"({len(text)} characters)")
                         for name, text in sorted(texts.items()))

    def run_session(self, seed, options, steps=24, every=4, bulk=False):
        seeds = os.environ.get("KESTRO_LONG_LIVED_SEEDS")
        steps = int(os.environ.get("KESTRO_LONG_LIVED_STEPS", steps))
        for seed in (chosen_seeds(seeds) if seeds else [seed]):
            with self.subTest(seed=seed):
                self.seed, self.options = seed, options
                generator = random.Random(seed)
                files = project_files(bulk)
                self.folder = self.project(files)
                self.disk = dict(files)
                self.open, self.versions, self.steps = {}, {}, []
                self.start_file, self.simulate = "main.k", {"compiler": "JIT", "platform": "win32"}
                self.long = self.start_party(self.folder, options, self.settings)
                self.closed_unchanged = set()
                self.made, self.watched = set(), set()
                self.open_document("main.k", MAIN, "open main.k")
                self.long.settle()
                compared, checkpoints, since = 0, 0, 0
                for number in range(steps):
                    kind = self.step(generator)
                    self.long.settle()
                    since += 1
                    # Every few steps, after each aimed one, and after blanks typed (which the server
                    # takes in place where it can, asking for no reparse), while its trees hold the
                    # edits.
                    if since == every or kind in ("blanks", "aimed"):
                        compared += self.checkpoint(checkpoints)
                        checkpoints, since = checkpoints + 1, 0
                self.assertGreater(compared, 0)
                self.finish(self.long.server)

    def test_aimed_steps_apply_and_undo(self):
        """Every aimed step applies to the files a session starts with (or after the way there of
        another step on the same file) and its way back gives the text it changed, so that no row
        is left that never aims at anything."""
        files = project_files(bulk=True)
        for what, name, there, back, _, _ in AIMED:
            with self.subTest(what):
                befores = [files[name]] + [row[2](files[name]) for row in AIMED if row[1] == name and row[0] != what]
                befores = [text for text in befores if text is not None and there(text) is not None]
                self.assertTrue(befores, "the way there applies nowhere")
                made = there(befores[0])
                self.assertIn(there(made), (None, made), "the way there applies again where it was taken")
                self.assertEqual(back(made), befores[0])
        for what, name, after, keys, _ in KEYED:
            with self.subTest(what):
                match = re.search(after, files[name], re.M)
                self.assertIsNotNone(match)
                self.assertFalse(files[name].startswith(keys, match.end()), "the keys are there before typed")

    def test_default_options(self):
        self.run_session(1, ())

    def test_levels_and_legacy_mode(self):
        self.run_session(2, ("--diag-all", "error", "--diag-lossy-cast", "quiet", "--legacy-mode"))

    def test_memory_budget_leaving_a_file_out(self):
        self.run_session(3, ("--memory-budget", "96", "--diag-unreachable", "info"), bulk=True)


if __name__ == "__main__":
    lsp_cases.main(LongLivedSessions)
