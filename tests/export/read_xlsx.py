"""Prints a workbook as JSON for the export tests: every sheet's name and its rows of cell values
(null for an empty cell), read with openpyxl, independently of the writer under test. With
--layout, instead every sheet's frozen pane, filter range, column widths and which title cells
are bold. With --parts, instead the text of every part of the package but docProps/core.xml
(which holds the time of writing), so that two exports can be compared byte for byte."""
import json
import sys
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter

if sys.argv[1] == "--parts":
    with zipfile.ZipFile(sys.argv[2]) as package:
        parts = {name: package.read(name).decode("utf-8", "backslashreplace")
                 for name in sorted(package.namelist()) if name != "docProps/core.xml"}
    json.dump(parts, sys.stdout, ensure_ascii=False, indent=0, sort_keys=True)
    sys.exit(0)

layout = sys.argv[1] == "--layout"
path = sys.argv[2] if layout else sys.argv[1]
workbook = openpyxl.load_workbook(path, read_only=not layout)
sheets = []
for sheet in workbook.worksheets:
    if layout:
        columns = range(1, sheet.max_column + 1)
        sheets.append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref,
            "widths": [sheet.column_dimensions[get_column_letter(c)].width for c in columns],
            "title_bold": [bool(sheet.cell(row=1, column=c).font.b) for c in columns],
        })
    else:
        rows = [list(row) for row in sheet.iter_rows(values_only=True)]
        sheets.append({"name": sheet.title, "rows": rows})
json.dump(sheets, sys.stdout, ensure_ascii=False)
