"""Prints a workbook as JSON for the export tests: every sheet's name and its rows of cell values
(null for an empty cell), read with openpyxl, independently of the writer under test."""
import json
import sys

import openpyxl

workbook = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheets = []
for sheet in workbook.worksheets:
    rows = [list(row) for row in sheet.iter_rows(values_only=True)]
    sheets.append({"name": sheet.title, "rows": rows})
json.dump(sheets, sys.stdout, ensure_ascii=False)
