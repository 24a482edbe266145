# Writes the help document to OUTPUT: the page SOURCE with the licence
# LICENSE written in where the page says <!-- LICENSE -->, so the licence
# text lives in one file.
file(READ "${SOURCE}" page)
file(READ "${LICENSE}" licence)
string(REPLACE "&" "&amp;" licence "${licence}")
string(REPLACE "<" "&lt;" licence "${licence}")
string(REPLACE ">" "&gt;" licence "${licence}")
string(REPLACE "\"" "&quot;" licence "${licence}")
string(FIND "${page}" "<!-- LICENSE -->" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no place for the licence")
endif()
string(REPLACE "<!-- LICENSE -->" "${licence}" page "${page}")
file(WRITE "${OUTPUT}.part" "${page}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
