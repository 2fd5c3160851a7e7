#!/usr/bin/env python3
"""Writes the workbooks the reader tests read, with the standard library only.

Neither python3-openpyxl nor python3-xlsxwriter is installed where these were made, so
each file reproduces by hand the traits of the writer it is named after:
  estilo_openpyxl.xlsx    inline strings, absolute relationship targets ("/xl/...")
  estilo_xlsxwriter.xlsx  shared and rich strings (with a phonetic run), the 1904 date
                          system, cached formula values, dates by custom number format
and the hand-made cases: the "x:" prefix, redefined built-in number formats (one the
sanitiser leaves unreadable, so the bytes as read are read), a UTF-16
part, a DTD, an oversized entry, a truncated archive, blank sheets and rows.
Run it from any folder; it writes beside itself. The tests never run it.
"""
import os
import zipfile
import zlib

AQUI = os.path.dirname(os.path.abspath(__file__))
NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
NSR = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'
T_HOJA = NSR + '/worksheet'
T_CADENAS = NSR + '/sharedStrings'
T_ESTILOS = NSR + '/styles'
CABECERA = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

TIPOS = CABECERA + (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '</Types>')


def raiz(destino):
    return CABECERA + ('<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                       'Target="%s"/></Relationships>' % (PKG, NSR, destino))


def relaciones(lista):
    cuerpo = ''.join('<Relationship Id="%s" Type="%s" Target="%s"/>' % r for r in lista)
    return CABECERA + '<Relationships xmlns="%s">%s</Relationships>' % (PKG, cuerpo)


def libro(hojas, pr=''):
    cuerpo = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i + 1, i + 1)
                     for i, n in enumerate(hojas))
    return CABECERA + ('<workbook xmlns="%s" xmlns:r="%s">%s<sheets>%s</sheets></workbook>'
                       % (NS, NSR, pr, cuerpo))


def hoja(filas):
    return CABECERA + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (NS, filas)


def estilos(formatos, xfs):
    nf = ''
    if formatos:
        nf = '<numFmts count="%d">%s</numFmts>' % (len(formatos), ''.join(
            '<numFmt numFmtId="%d" formatCode="%s"/>' % f for f in formatos))
    celdas = ''.join('<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" xfId="0"%s/>'
                     % (x, '' if x == 0 else ' applyNumberFormat="1"') for x in xfs)
    return CABECERA + ('<styleSheet xmlns="%s">%s<fonts count="1"><font/></fonts>'
                       '<cellXfs count="%d">%s</cellXfs></styleSheet>' % (NS, nf, len(xfs), celdas))


def escribir(nombre, entradas, metodo=zipfile.ZIP_DEFLATED):
    ruta = os.path.join(AQUI, nombre)
    with zipfile.ZipFile(ruta, 'w', metodo) as z:
        for parte, datos in entradas:
            info = zipfile.ZipInfo(parte, date_time=(2024, 3, 15, 12, 0, 0))
            info.compress_type = metodo
            z.writestr(info, datos.encode('utf-8') if isinstance(datos, str) else datos)
    return ruta


def paquete(hojas, rels_libro, extra, pr='', destino_raiz='xl/workbook.xml'):
    return [('[Content_Types].xml', TIPOS), ('_rels/.rels', raiz(destino_raiz)),
            ('xl/workbook.xml', libro(hojas, pr)),
            ('xl/_rels/workbook.xml.rels', relaciones(rels_libro))] + extra


def is_(texto):
    return '<is><t xml:space="preserve">%s</t></is>' % texto


# --- inline strings and absolute targets ---------------------------------------------
def openpyxl():
    filas = (
        '<row r="1"><c r="A1" t="inlineStr">%s</c><c r="B1" t="inlineStr">%s</c>'
        '<c r="C1" t="inlineStr">%s</c><c r="D1" t="inlineStr">%s</c><c r="E1" t="inlineStr">%s</c>'
        '<c r="F1" t="inlineStr">%s</c></row>'
        % (is_('Clave'), is_('Descripción'), is_('Existencia'), is_('Precio'), is_('Código de barras'),
           is_('Alta'))
        + '<row r="2"><c r="A2" t="inlineStr">%s</c><c r="B2" t="inlineStr">%s</c><c r="C2"><v>12</v></c>'
          '<c r="D2"><v>12.5</v></c><c r="E2"><v>7501234567890</v></c><c r="F2" s="1"><v>45366</v></c></row>'
        % (is_('ACE-20W50'), is_('Aceite 20W50 '))
        # a gap: column C is missing and D..F are placed by their references
        + '<row r="3"><c r="A3" t="inlineStr">%s</c><c r="B3" t="inlineStr">%s</c>'
          '<c r="D3"><v>0.1</v></c><c r="E3"><v>75012345678901234567</v></c><c r="F3" s="2"><v>45366.75</v></c>'
          '</row>' % (is_('BAL-150'), is_('Balata trasera'))
        + '<row r="4"><c r="A4" t="inlineStr">%s</c><c r="B4" t="b"><v>1</v></c><c r="C4"><v>-3</v></c>'
          '<c r="D4"><v>1.5E-3</v></c><c r="E4"><v>7.50123456789E+12</v></c><c r="F4" s="3"><v>0.3125</v></c>'
          '</row>' % is_('BUJ-NGK'))
    rels = [('rId1', T_HOJA, '/xl/worksheets/sheet1.xml'), ('rId2', T_ESTILOS, '/xl/styles.xml')]
    escribir('estilo_openpyxl.xlsx', paquete(['Productos'], rels, [
        ('xl/worksheets/sheet1.xml', hoja(filas)),
        ('xl/styles.xml', estilos([(164, 'yyyy-mm-dd h:mm:ss')], [0, 14, 164, 20]))],
        destino_raiz='/xl/workbook.xml'))


# --- shared and rich strings, 1904 system, cached formulas, dates ----------------------
def xlsxwriter():
    cadenas = ['Clave', 'Nombre', 'Stock', 'Costo', 'Importe', 'Fecha', 'FRE-01']
    si = ''.join('<si><t>%s</t></si>' % c for c in cadenas)
    # a rich string in three runs, and one with a phonetic run that is not text
    si += ('<si><r><t>Balata </t></r><r><rPr><b/></rPr><t>delantera</t></r><r><t xml:space="preserve"> 150Z</t></r></si>'
           '<si><t>Filtro</t><rPh sb="0" eb="2"><t>フィルタ</t></rPh><phoneticPr fontId="1"/></si>')
    sst = CABECERA + '<sst xmlns="%s" count="9" uniqueCount="9">%s</sst>' % (NS, si)
    filas = (
        '<row r="1" spans="1:6">' + ''.join('<c r="%s1" t="s"><v>%d</v></c>' % (l, i)
                                            for i, l in enumerate('ABCDEF')) + '</row>'
        '<row r="2"><c r="A2" t="s"><v>6</v></c><c r="B2" t="s"><v>7</v></c><c r="C2"><v>4</v></c>'
        '<c r="D2"><v>37.5</v></c><c r="E2"><f>C2*D2</f><v>150</v></c><c r="F2" s="1"><v>43904</v></c></row>'
        '<row r="3"><c r="A3" t="str"><f>"FIL-"&amp;"02"</f><v>FIL-02</v></c><c r="B3" t="s"><v>8</v></c>'
        '<c r="C3"><v>10</v></c><c r="D3"><v>0</v></c><c r="E3"><f>C3*D3</f><v>0</v></c>'
        '<c r="F3" s="2"><v>0</v></c></row>'
        '<row r="4"><c r="A4" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="B4" t="s"><v>1</v></c>'
        '<c r="C4"><f>C2+C3</f></c><c r="E4" t="b"><f>TRUE()</f><v>0</v></c></row>')
    rels = [('rId1', T_HOJA, 'worksheets/sheet1.xml'), ('rId2', T_CADENAS, 'sharedStrings.xml'),
            ('rId3', T_ESTILOS, 'styles.xml')]
    escribir('estilo_xlsxwriter.xlsx', paquete(['Hoja1'], rels, [
        ('xl/worksheets/sheet1.xml', hoja(filas)), ('xl/sharedStrings.xml', sst),
        ('xl/styles.xml', estilos([(164, 'dd/mm/yyyy'), (165, '[$-F400]h:mm:ss\\ AM/PM')], [0, 164, 14]))],
        pr='<workbookPr date1904="1"/>'))


def ns_x(texto):
    return texto.replace('<worksheet xmlns=', '<x:worksheet xmlns:x=').replace('</worksheet>', '</x:worksheet>')


# --- the "x:" prefix, redefined built-in formats and the sanitiser's cases -----------
def prefijo():
    hoja_x = (CABECERA + '<x:worksheet xmlns:x="%s"><x:sheetData>'
              '<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Clave</x:t></x:is></x:c>'
              '<x:c r="B1" t="inlineStr"><x:is><x:t>Alta</x:t></x:is></x:c>'
              '<x:c r="C1" t="inlineStr"><x:is><x:t>Importe</x:t></x:is></x:c></x:row>'
              '<x:row r="2"><x:c r="A2" t="inlineStr"><x:is><x:t>A-1</x:t></x:is></x:c>'
              '<x:c r="B2" s="1"><x:v>45366</x:v></x:c><x:c r="C2" s="2"><x:v>1234.5</x:v></x:c>'
              '<x:c r="D2" s="3"><x:v>45366</x:v></x:c></x:row>'
              '</x:sheetData></x:worksheet>' % NS)
    libro_x = (CABECERA + '<x:workbook xmlns:x="%s" xmlns:r="%s"><x:sheets>'
               '<x:sheet name="Datos" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>' % (NS, NSR))
    styles = (CABECERA + '<styleSheet xmlns="%s"><numFmts count="3">'
              '<numFmt numFmtId="14" formatCode="0.00"/>\n'
              '<numFmt  numFmtId="165" formatCode="dd/mm/yyyy"/>'
              '<numFmt numFmtId="43" formatCode="_-* #,##0.00_-"/>'
              '</numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>'
              '<xf numFmtId="43" applyNumberFormat="1"/><xf numFmtId="165"/></cellXfs></styleSheet>' % NS)
    otro = ('<styleSheet><numFmts count="1"><numFmt numFmtId="14" formatCode="0"/></numFmts>'
            '<xf numFmtId="43"/></styleSheet>')
    rels = [('rId1', T_HOJA, '/xl/worksheets/sheet1.xml'), ('rId2', T_ESTILOS, 'xl/styles.xml'),
            ('rId3', NSR + '/theme', '/theme/theme1.xml')]
    entradas = [('[Content_Types].xml', TIPOS), ('_rels/.rels', raiz('/xl/workbook.xml')),
                ('xl/workbook.xml', libro_x), ('xl/_rels/workbook.xml.rels', relaciones(rels)),
                ('xl/worksheets/sheet1.xml', hoja_x), ('xl/styles.xml', styles),
                ('xl/Styles.xml', otro), ('docProps/app.XML', '<x:Properties xmlns:x="p"/>'),
                ('xl/media/image1.png', b'\x89PNG\r\n\x1a\n<x:no se toca>\x00\xff')]
    escribir('prefijo_x.xlsx', entradas)


# --- a redefined format written with a closing tag: the sanitiser's deletion leaves the
# closing tag behind, the reader refuses that, and the bytes as read are read instead ----
def cierre():
    styles = (CABECERA + '<styleSheet xmlns="%s"><numFmts count="1">'
              '<numFmt numFmtId="14" formatCode="0.00"></numFmt></numFmts>'
              '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>' % NS)
    filas = ('<row r="1"><c r="A1" t="inlineStr">%s</c><c r="B1" t="inlineStr">%s</c></row>'
             '<row r="2"><c r="A2" t="inlineStr">%s</c><c r="B2" s="1"><v>45366</v></c></row>'
             % (is_('Clave'), is_('Cantidad'), is_('C-1')))
    rels = [('rId1', T_HOJA, '/xl/worksheets/sheet1.xml'), ('rId2', T_ESTILOS, 'styles.xml')]
    escribir('formato_con_cierre.xlsx', paquete(['Hoja1'], rels, [
        ('xl/worksheets/sheet1.xml', hoja(filas)), ('xl/styles.xml', styles)]))


# --- a UTF-16 part: the sanitiser hands it back, the reader reads it --------------------
def utf16():
    filas = ('<row r="1"><c r="A1" t="inlineStr">%s</c><c r="B1" t="inlineStr">%s</c></row>'
             '<row r="2"><c r="A2" t="inlineStr">%s</c><c r="B2"><v>3</v></c></row>'
             % (is_('Código'), is_('Cantidad'), is_('Ñandú-ß')))
    texto = hoja(filas).replace('encoding="UTF-8"', 'encoding="UTF-16"')
    rels = [('rId1', T_HOJA, 'worksheets/sheet1.xml')]
    escribir('parte_utf16.xlsx', paquete(['Hoja1'], rels, [
        ('xl/worksheets/sheet1.xml', texto.encode('utf-16'))]))


# --- a DTD inside a part -------------------------------------------------------------
def dtd():
    texto = hoja('<row r="1"><c r="A1" t="inlineStr"><is><t>&e;&e;</t></is></c></row>').replace(
        CABECERA, CABECERA + '<!DOCTYPE worksheet [<!ENTITY e "eeeeeeeeee">]>\n')
    rels = [('rId1', T_HOJA, 'worksheets/sheet1.xml')]
    escribir('con_dtd.xlsx', paquete(['Hoja1'], rels, [('xl/worksheets/sheet1.xml', texto)]))


# --- one entry past 256 MB once inflated (about 260 KB on disk) ------------------------
def entrada_enorme():
    rels = [('rId1', T_HOJA, 'worksheets/sheet1.xml')]
    ruta = escribir('entrada_enorme.xlsx', paquete(['Hoja1'], rels, [
        ('xl/worksheets/sheet1.xml', hoja('<row r="1"><c r="A1"><v>1</v></c></row>'))]))
    with zipfile.ZipFile(ruta, 'a', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        info = zipfile.ZipInfo('xl/media/relleno.bin', date_time=(2024, 3, 15, 12, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, 'w', force_zip64=True) as f:
            bloque = bytes(1 << 20)
            for _ in range(257):
                f.write(bloque)


# --- a package cut short ---------------------------------------------------------------
def truncado():
    with open(os.path.join(AQUI, 'estilo_xlsxwriter.xlsx'), 'rb') as f:
        datos = f.read()
    with open(os.path.join(AQUI, 'truncado.xlsx'), 'wb') as f:
        f.write(datos[:len(datos) // 2])


# --- sheets without rows, blank rows ----------------------------------------------------
def hojas_en_blanco():
    vacia = hoja('<row r="1" spans="1:3"/><row r="2"><c r="A2" s="0"/></row>')
    datos = hoja('<row r="2"><c r="A2" t="inlineStr">%s</c><c r="B2" t="inlineStr">%s</c></row>'
                 '<row r="4"><c r="A4" t="inlineStr">%s</c><c r="B4" t="inlineStr">%s</c></row>'
                 '<row r="5"><c r="C5" t="inlineStr">%s</c></row>'
                 '<row r="6"><c r="A6" t="inlineStr">%s</c><c r="B6"><v>7</v></c></row>'
                 % (is_(' '), is_('\u00a0'), is_(' Clave '), is_('Stock'), is_('\t'), is_('X-1')))
    otra = hoja('<row r="1"><c r="A1" t="inlineStr">%s</c></row>' % is_('No se lee'))
    rels = [('rId1', T_HOJA, 'worksheets/sheet1.xml'), ('rId2', T_HOJA, 'worksheets/sheet2.xml'),
            ('rId3', T_HOJA, 'worksheets/sheet3.xml')]
    escribir('filas_en_blanco.xlsx', paquete(['Vacia', 'Datos', 'Otra'], rels, [
        ('xl/worksheets/sheet1.xml', vacia), ('xl/worksheets/sheet2.xml', datos),
        ('xl/worksheets/sheet3.xml', otra)]))
    solo_blancos = hoja('<row r="1"><c r="A1" t="inlineStr">%s</c></row>' % is_('   '))
    escribir('solo_blancos.xlsx', paquete(['Blancos', 'Datos'], rels[:2], [
        ('xl/worksheets/sheet1.xml', solo_blancos), ('xl/worksheets/sheet2.xml', otra)]))


if __name__ == '__main__':
    openpyxl()
    xlsxwriter()
    prefijo()
    cierre()
    utf16()
    dtd()
    entrada_enorme()
    truncado()
    hojas_en_blanco()
