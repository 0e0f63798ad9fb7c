"""Prints an .xlsx file as openpyxl reads it, one line per row, for the workbook tests.

A sheet starts with "sheet<TAB>title<TAB>frozen cell"; a row is its cells joined by
"|": "number 12.35 [0.00]", "date 2026-12-08 14:03:27.250 [format]", "text ...", or
nothing for an empty cell.
"""
import datetime
import sys

from openpyxl import load_workbook


def shown(cell):
    value = cell.value
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        whole = value.replace(microsecond=0)
        exact = whole + datetime.timedelta(milliseconds=round(value.microsecond / 1000))
        return "date %s.%03d [%s]" % (exact.strftime("%Y-%m-%d %H:%M:%S"),
                                      exact.microsecond // 1000, cell.number_format)
    if isinstance(value, (int, float)):
        return "number %r [%s]" % (float(value), cell.number_format)
    return "text " + value


book = load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet\t%s\t%s" % (sheet.title, sheet.freeze_panes))
    for row in sheet.iter_rows():
        print("|".join(shown(cell) for cell in row))
