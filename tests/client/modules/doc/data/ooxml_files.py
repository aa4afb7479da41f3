"""Writes the Office files of the document round-trip test and checks what the program saved.

make FOLDER: test.docx (python-docx), test.pptx and test.xlsx (zipped by hand).
check IN OUT TRANSLATION: every part of OUT parses, TRANSLATION stands in a text element, the
run properties of IN are all still there, and every part without text is byte-equal.
same A B: both packages hold the same parts with the same bytes.
"""
import sys
import zipfile
import xml.dom.minidom

import docx

TEXT_PARTS = ("word/document.xml", "word/header", "word/footer", "docProps/core.xml", "ppt/slides/slide",
              "xl/sharedStrings.xml")

CT = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/>{}</Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="{}"/></Relationships>')
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def make(folder):
    d = docx.Document()
    p = d.add_paragraph("This is ")
    p.add_run("one").bold = True
    p.add_run(" sentence over three runs.")
    d.add_paragraph("A second paragraph.")
    d.sections[0].header.paragraphs[0].text = "Header text here."
    d.save(folder + "/test.docx")

    with zipfile.ZipFile(folder + "/test.pptx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT.format(
            '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument'
            '.presentationml.presentation.main+xml"/><Override PartName="/ppt/slides/slide1.xml" ContentType='
            '"application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'))
        z.writestr("_rels/.rels", RELS.format("ppt/presentation.xml"))
        z.writestr("ppt/presentation.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<p:presentation xmlns:p="%s"><p:sldIdLst/></p:presentation>' % P)
        z.writestr("ppt/slides/slide1.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<p:sld xmlns:a="%s" xmlns:p="%s"><p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/><a:p><a:r>'
                   '<a:rPr lang="en-US" b="1"/><a:t>The slide </a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>title here.'
                   '</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>' % (A, P))

    with zipfile.ZipFile(folder + "/test.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT.format(
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument'
            '.spreadsheetml.sheet.main+xml"/>'))
        z.writestr("_rels/.rels", RELS.format("xl/workbook.xml"))
        z.writestr("xl/workbook.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<workbook xmlns="%s"><sheets><sheet name="One" sheetId="1"/></sheets></workbook>' % S)
        z.writestr("xl/worksheets/sheet1.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData>'
                   '</worksheet>' % S)
        z.writestr("xl/sharedStrings.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<sst xmlns="%s" count="2" uniqueCount="2"><si><t>First cell text.</t></si><si><t>Second cell '
                   'text.</t></si></sst>' % S)


def texts(dom):
    out = []
    for name in ("w:t", "a:t", "t"):
        for node in dom.getElementsByTagName(name):
            out.append("".join(c.data for c in node.childNodes if c.nodeType == c.TEXT_NODE))
    return out


def check(before, after, translation):
    zin, zout = zipfile.ZipFile(before), zipfile.ZipFile(after)
    if sorted(zin.namelist()) != sorted(zout.namelist()):
        return "parts differ: %s / %s" % (zin.namelist(), zout.namelist())
    found = False
    for name in zout.namelist():
        data = zout.read(name)
        if not (name.endswith(".xml") or name.endswith(".rels")):
            continue
        try:
            dom = xml.dom.minidom.parseString(data)
        except Exception as e:  # noqa: BLE001 - any parse failure is the finding
            return "%s does not parse: %s" % (name, e)
        if not name.startswith(TEXT_PARTS):
            if data != zin.read(name):
                return "%s changed although it holds no text" % name
            continue
        if any(translation in t for t in texts(dom)):
            found = True
        old = xml.dom.minidom.parseString(zin.read(name))
        for props in ("w:rPr", "a:rPr", "w:b"):
            if len(dom.getElementsByTagName(props)) != len(old.getElementsByTagName(props)):
                return "%s lost %s" % (name, props)
    return "OK" if found else "no text element holds the translation"


def same(a, b):
    za, zb = zipfile.ZipFile(a), zipfile.ZipFile(b)
    if sorted(za.namelist()) != sorted(zb.namelist()):
        return "parts differ: %s / %s" % (za.namelist(), zb.namelist())
    for name in za.namelist():
        if za.read(name) != zb.read(name):
            return "%s differs" % name
    return "OK"


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
        print("OK")
    elif sys.argv[1] == "same":
        print(same(sys.argv[2], sys.argv[3]))
    else:
        print(check(sys.argv[2], sys.argv[3], sys.argv[4]))
