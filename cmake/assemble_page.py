"""Writes a page as one HTML file: the shell (ui/web/Page.html) with its
{{{ SCRIPT }}} replaced by the program's WebAssembly, base64 in a template
element, and emscripten's script, which starts it (ui/web/Loader.js).

  assemble_page.py SHELL SCRIPT OUTPUT

The WebAssembly is the file beside SCRIPT with the suffix .wasm, as emscripten
writes it. The code is the text of an inert element of its own rather than a
string inside the script, so that the script engine never reads it, and of a
<template> rather than a data block (<script type=...>), whose text both of
chromium's passes over the page (the preload scanner and the parser) read
a third slower. The page is written aside and renamed, so an interrupted run
leaves none.
"""
import base64
import os
import sys

PLACEHOLDER = "{{{ SCRIPT }}}"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: assemble_page.py SHELL SCRIPT OUTPUT")
    shell_path, script_path, output = sys.argv[1:]
    with open(shell_path, encoding="utf-8") as shell_file:
        shell = shell_file.read()
    if shell.count(PLACEHOLDER) != 1:
        sys.exit(f"assemble_page: {shell_path} must hold {PLACEHOLDER} once")
    with open(script_path, encoding="utf-8") as script_file:
        script = script_file.read()
    if "</script" in script.lower():
        sys.exit(f"assemble_page: {script_path} holds '</script', which would end it early")
    with open(os.path.splitext(script_path)[0] + ".wasm", "rb") as code_file:
        code = base64.b64encode(code_file.read()).decode("ascii")
    scripts = f'<template id="draw2d-code">{code}</template>\n<script>\n{script}</script>'
    page = shell.replace(PLACEHOLDER, scripts)
    aside = output + ".part"
    with open(aside, "w", encoding="utf-8", newline="\n") as out:
        out.write(page)
    os.replace(aside, output)


if __name__ == "__main__":
    main()
