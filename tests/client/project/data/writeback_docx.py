"""The Word document of the write-back test, written and read with python-docx.

make PATH: a heading, two paragraphs (the first with one bold word, the second of two sentences), a table and
document properties.
dump PATH: one line per thing a reader sees: "P|style|text" per paragraph, "B|text" per bold run,
"T|row|column|text" per table cell, "A|author", "S|subject".
"""
import sys

import docx


def make(path):
    d = docx.Document()
    d.core_properties.author = "山田太郎"
    d.core_properties.subject = "製品の説明"
    d.add_heading("製品案内", level=1)
    p = d.add_paragraph("当社は")
    p.add_run("品質").bold = True
    p.add_run("を重視します。")
    d.add_paragraph("この装置は安全です。使う前に説明書を読んでください。")
    t = d.add_table(rows=2, cols=2)
    t.cell(0, 0).text = "名前"
    t.cell(0, 1).text = "価格"
    t.cell(1, 0).text = "装置"
    t.cell(1, 1).text = "100"
    d.save(path)


def dump(path):
    d = docx.Document(path)
    for p in d.paragraphs:
        print("P|%s|%s" % (p.style.name, p.text))
        for r in p.runs:
            if r.bold:
                print("B|%s" % r.text)
    for t in d.tables:
        for i, row in enumerate(t.rows):
            for j, cell in enumerate(row.cells):
                print("T|%d|%d|%s" % (i, j, cell.text))
    print("A|%s" % d.core_properties.author)
    print("S|%s" % d.core_properties.subject)


if __name__ == "__main__":
    {"make": make, "dump": dump}[sys.argv[1]](sys.argv[2])
