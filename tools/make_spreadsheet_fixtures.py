#!/usr/bin/env python3
"""Writes the spreadsheet files the tests read (tests/data/spreadsheet/).

Run from the repository root: python3 tools/make_spreadsheet_fixtures.py
The files are small and made by hand, so that each shows one thing a real
spreadsheet program writes: shared and inline texts, rich-text runs, cells
without references, repeated cells and rows, spans and runs of blanks, and
the refused kinds (an encrypted workbook, an encrypted OpenDocument file, a
text document, an entity declaration, an entry that unpacks too far).
"""
import os
import zipfile

OUT = os.path.join(os.path.dirname(__file__), '..', 'tests', 'data', 'spreadsheet')
STAMP = (2024, 1, 1, 0, 0, 0)

# The room list of a survey program: rooms, openings, walls.
ROOMS = [
    ['Funkció', 'Szint', 'Név', 'Magasság', 'x', 'y', 'Terület', 'a', 'b', 'c', 'd', 'e', 'Térfogat'],
    ['Nappali', 'Földszint', 'R1', 2.7, '', '', 20.5, '', '', '', '', '', 55.35],
    ['Konyha', 'Földszint', ' R2 ', '2,6', '', '', 8, '', '', '', '', '', '2,6*8'],
]
OPENINGS = [
    ['Type', 'SubType', 'c', 'Location1', 'Location2', 'f', 'Height', 'Width', 'Compass'],
    ['Window', 'Ablak 1', '', 'R1', '-', '', 1.5, 1.2, 180],
    ['Door', 'Ajtó 1', '', 'R1', 'R2', '', 2.1, 0.9, 90.7],
    ['Window', 'Ablak 2', '', 'R9', '', '', 1, 1, 0],
    ['door', 'Ajtó 2', '', 'R2', '', '', 2, 1, 0],
    ['Window', 'Ablak 3', '', 'R2', '', '', 1, 1, 0],
]
WALLS = [
    ['a', 'Location1', 'Location2', 'Height', 'Length', 'f', 'Compass', 'h', 'i', 'j', 'Surface', 'l', 'm', 'Type'],
    ['', 'R1', '-', 2.7, 5, '', 180, '', '', '', 13.5, '', '', 'Külső fal'],
    ['', 'R1', 'R2', 2.7, 4, '', 90, '', '', '', 10.8, '', '', 'Belső fal'],
    ['', 'R2', '', 2.6, 3, '', 0, '', '', '', 7.8, '', '', ''],
    ['', 'R2', '', 2.6, 3, '', 270, '', '', '', 7.8, '', '', 'Külső fal'],
]
SHEETS = [('Locations', ROOMS), ('Openings', OPENINGS), ('Walls', WALLS)]


def esc(text):
    return (str(text).replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;'))


def col(i):
    s = ''
    n = i + 1
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def write_zip(name, parts):
    with zipfile.ZipFile(os.path.join(OUT, name), 'w', zipfile.ZIP_DEFLATED) as z:
        for part, data, *stored in parts:
            info = zipfile.ZipInfo(part, STAMP)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            z.writestr(info, data.encode('utf-8') if isinstance(data, str) else data)


MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'
TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
         'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
         'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>')
ROOT_RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s"><Relationship Id="rId1" '
             'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))


def xlsx_sheet(rows, shared, entity=False):
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    if entity:
        out.append('<!DOCTYPE worksheet [<!ENTITY x SYSTEM "file:///etc/passwd">]>')
    out.append('<worksheet xmlns="%s"><sheetData>' % MAIN)
    for r, row in enumerate(rows):
        out.append('<row r="%d">' % (r + 1))
        for c, value in enumerate(row):
            # The second row's cells go without references, as some writers
            # do; its empty cells then stand as empty elements.
            ref = '' if r == 1 else ' r="%s%d"' % (col(c), r + 1)
            if value == '':
                if r == 1:
                    out.append('<c/>')
                continue
            if isinstance(value, (int, float)):
                out.append('<c%s><v>%s</v></c>' % (ref, repr(value)))
            elif r == 0:
                out.append('<c%s t="inlineStr"><is><t>%s</t></is></c>' % (ref, esc(value)))
            else:
                if value not in shared:
                    shared.append(value)
                out.append('<c%s t="s"><v>%d</v></c>' % (ref, shared.index(value)))
        out.append('</row>')
    out.append('</sheetData></worksheet>')
    return ''.join(out)


def xlsx(name, sheets, entity=False):
    shared = []
    parts = [('[Content_Types].xml', TYPES), ('_rels/.rels', ROOT_RELS)]
    wb = ['<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>' % (MAIN, REL)]
    rels = ['<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">' % PKG]
    for i, (title, rows) in enumerate(sheets):
        wb.append('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (esc(title), i + 1, i + 1))
        rels.append('<Relationship Id="rId%d" Type="%s/worksheet" Target="/xl/worksheets/sheet%d.xml"/>'
                    % (i + 1, REL, i + 1))
        parts.append(('xl/worksheets/sheet%d.xml' % (i + 1), xlsx_sheet(rows, shared, entity)))
    rels.append('<Relationship Id="rIdS" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % REL)
    wb.append('</sheets></workbook>')
    rels.append('</Relationships>')
    # The first shared text is written in two rich-text runs.
    items = ['<si><r><t>%s</t></r><r><rPr><b/></rPr><t>%s</t></r></si>' % (esc(s[:2]), esc(s[2:])) if i == 0
             else '<si><t xml:space="preserve">%s</t></si>' % esc(s) for i, s in enumerate(shared)]
    parts.append(('xl/sharedStrings.xml', '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">%s</sst>'
                  % (MAIN, ''.join(items))))
    parts.append(('xl/workbook.xml', ''.join(wb)))
    parts.append(('xl/_rels/workbook.xml.rels', ''.join(rels)))
    write_zip(name, parts)


ODF = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
       'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
MIME = 'application/vnd.oasis.opendocument.spreadsheet'


def ods_cell(value):
    if isinstance(value, (int, float)):
        return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                '</table:table-cell>' % (repr(value), repr(value)))
    if value == '':
        return '<table:table-cell/>'
    # Blanks inside a text are written as a run element, as office suites do.
    text = esc(value).replace('  ', ' <text:s/>')
    if ' ' in text and text.startswith(' '):
        text = '<text:s/>' + text[1:]
    return '<table:table-cell office:value-type="string"><text:p><text:span>%s</text:span></text:p></table:table-cell>' % text


def ods_table(title, rows):
    out = ['<table:table table:name="%s"><table:table-column table:number-columns-repeated="16384"/>' % esc(title)]
    for r, row in enumerate(rows):
        cells = []
        i = 0
        while i < len(row):
            # Runs of empty cells are folded into one repeated cell.
            if row[i] == '':
                j = i
                while j < len(row) and row[j] == '':
                    j += 1
                cells.append('<table:table-cell table:number-columns-repeated="%d"/>' % (j - i))
                i = j
            else:
                cells.append(ods_cell(row[i]))
                i += 1
        cells.append('<table:table-cell table:number-columns-repeated="%d"/>' % (16384 - len(row)))
        tag = 'table:table-header-rows' if r == 0 else None
        line = '<table:table-row>%s</table:table-row>' % ''.join(cells)
        out.append('<%s>%s</%s>' % (tag, line, tag) if tag else line)
    # The rest of the sheet, as one repeated empty row.
    out.append('<table:table-row table:number-rows-repeated="%d"><table:table-cell '
               'table:number-columns-repeated="16384"/></table:table-row>' % (1048576 - len(rows)))
    out.append('</table:table>')
    return ''.join(out)


def manifest(encrypted=False):
    enc = ('<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="AAAA">'
           '<manifest:algorithm manifest:algorithm-name="Blowfish CFB" manifest:initialisation-vector="AAAA"/>'
           '<manifest:key-derivation manifest:key-derivation-name="PBKDF2" manifest:iteration-count="1024" '
           'manifest:salt="AAAA"/></manifest:encryption-data>') if encrypted else ''
    return ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:'
            'opendocument:xmlns:manifest:1.0" manifest:version="1.2"><manifest:file-entry manifest:full-path="/" '
            'manifest:media-type="%s"/><manifest:file-entry manifest:full-path="content.xml" '
            'manifest:media-type="text/xml">%s</manifest:file-entry></manifest:manifest>' % (MIME, enc))


def ods(name, sheets, encrypted=False, content=None):
    if content is None:
        content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s office:version="1.2">'
                   '<office:body><office:spreadsheet>%s</office:spreadsheet></office:body>'
                   '</office:document-content>' % (ODF, ''.join(ods_table(t, r) for t, r in sheets)))
    if encrypted:
        content = b'\x93\x11encrypted bytes stand here'
    write_zip(name, [('mimetype', MIME, True), ('META-INF/manifest.xml', manifest(encrypted)),
                     ('content.xml', content)])


def main():
    os.makedirs(OUT, exist_ok=True)
    xlsx('rooms.xlsx', SHEETS)
    ods('rooms.ods', SHEETS)
    ods('encrypted.ods', SHEETS, encrypted=True)
    # A password-protected workbook: a compound file with an EncryptedPackage stream.
    header = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 504
    with open(os.path.join(OUT, 'encrypted.xlsx'), 'wb') as f:
        f.write(header + 'EncryptedPackage'.encode('utf-16-le') + b'\0' * 480)
    # A text document saved under a workbook's name.
    write_zip('document.xlsx', [('[Content_Types].xml', TYPES), ('_rels/.rels', ROOT_RELS.replace(
        'xl/workbook.xml', 'word/document.xml')), ('word/document.xml',
        '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/'
        'main"><w:body/></w:document>')])
    xlsx('entity.xlsx', [('Locations', ROOMS)], entity=True)
    # 65 MB of blanks that pack into some 64 kB.
    ods('bomb.ods', SHEETS, content=b' ' * (65 << 20))
    # One filled cell repeated over a whole sheet: seventeen billion cells.
    ods('repeated.ods', SHEETS, content=(
        '<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body><office:spreadsheet>'
        '<table:table table:name="All"><table:table-row table:number-rows-repeated="1048576">'
        '<table:table-cell table:number-columns-repeated="16384" office:value-type="float" office:value="1"/>'
        '</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>' % ODF))


if __name__ == '__main__':
    main()
