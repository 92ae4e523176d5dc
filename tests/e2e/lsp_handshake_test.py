"""The "initialize" handshake over the standard streams."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402

if __name__ == "__main__":
    lsp_cases.main(lsp_cases.Handshake)
