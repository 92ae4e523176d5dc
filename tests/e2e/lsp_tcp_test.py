"""Session lifecycle and framing over a TCP connection (--lsp-redirect to a local listener)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402

if __name__ == "__main__":
    lsp_cases.main(lsp_cases.Lifecycle, lsp_cases.Framing, tcp=True)
