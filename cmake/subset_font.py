#!/usr/bin/env python3
"""Cuts a face down to the characters the browser build draws and a user may
type, and gives it a family name of its own.

  subset_font.py SOURCE.ttf OUTPUT.ttf FAMILY

The characters: Latin-1 (the window's and the boxes' texts, and what a
European keyboard types), the vulgar fractions and the fraction slash,
which the number boxes read, and the dashes, minus sign, division slash
and blanks they read as "-", "/" and " ". Characters the face lacks are
left out. Hinting,
the layout features and the copyright and licence names are kept, so the
window draws as before.

The Liberation faces reserve their name for the unmodified fonts, so a
subset is renamed; the program asks for the original family, which the
build maps to this one.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHARACTERS = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x100))
    + list(range(0x2150, 0x215F))
    + [0x2010, 0x2011, 0x2012, 0x2013, 0x2044, 0x2212, 0x2215]
    # The other blanks, which the boxes keep as typed and read as " ".
    + [0x1680] + list(range(0x2000, 0x200B)) + [0x202F, 0x205F, 0x3000]
)

# The names that carry the family; copyright (0), licence (13, 14) and the
# rest stay as they are.
FAMILY_NAMES = (1, 16, 21)
FULL_NAMES = (3, 4)


def main():
    source, output, family = sys.argv[1:4]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.hinting = True
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    # FontForge's time stamp, which the subsetter would only warn about.
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)

    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    for record in names.names:
        if record.nameID in FAMILY_NAMES:
            record.string = family
        elif record.nameID in FULL_NAMES:
            record.string = f"{family} {style}" if record.nameID == 4 else f"{family} {style} subset"
        elif record.nameID == 6:
            record.string = f"{family}-{style}".replace(" ", "")
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
