"""Runs examples/notebook.ipynb as a notebook user would and checks that it
shows the pictures inline: the triangle's output is the golden PNG.

usage: check_notebook.py NOTEBOOK GOLDEN.png
"""

import base64
import sys

import nbclient
import nbformat


def main(notebook_path, golden_path):
    notebook = nbformat.read(notebook_path, as_version=4)
    nbclient.NotebookClient(notebook, timeout=120, kernel_name="python3").execute()
    shown = [base64.b64decode(output["data"]["image/png"])
             for cell in notebook.cells if cell.cell_type == "code"
             for output in cell.get("outputs", [])
             if "image/png" in output.get("data", {})]
    with open(golden_path, "rb") as golden:
        triangle = golden.read()
    failures = []
    if len(shown) != 2:
        failures.append(f"{len(shown)} pictures shown inline instead of 2")
    if triangle not in shown:
        failures.append("the triangle shown inline is not the golden picture")
    for failure in failures:
        print(f"FAIL: {failure}")
    if not failures:
        print(f"ok: {notebook_path} ran and showed {len(shown)} pictures inline, the golden triangle among them")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
