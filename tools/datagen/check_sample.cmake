# Runs tessel-datagen on a small skill list and small item, upgrade and attribute
# tables and checks what it wrote.
#   cmake -DTOOL=<tessel-datagen> -DSAMPLE=<skills.csv> -DTABLES=<folder> -DWORK=<folder>
#         -P check_sample.cmake

# Sanitizer builds: Qt keeps a few allocations until exit on purpose.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

function(run_tool out skills tables)
  execute_process(
    COMMAND ${TOOL} --out ${out} --skills ${skills} --tables ${tables} --skilldata-out ${out}/skilldata
            --database en_classic_pve --database de_classic_pvp
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tessel-datagen failed (${result}):\n${output}${errors}")
  endif()
  set(tool_errors "${errors}" PARENT_SCOPE)
endfunction()

# Lists <library>/<TYPE>/<id>.<ext> below a folder, sorted.
function(list_pictures folder result)
  file(GLOB_RECURSE files RELATIVE ${folder} ${folder}/*/*/*)
  list(FILTER files EXCLUDE REGEX "^skilldata/")
  list(SORT files)
  set(${result} "${files}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})

# The skill list holds skills of every campaign, PvE-only skills, skills of no
# profession, a German name in Windows-1252 and three lines to be skipped.
run_tool(${WORK}/first ${SAMPLE} ${TABLES})
# The tables hold lines to be skipped too: an id that is no number or out of
# range, too few columns, an icon index that is no number.
foreach(bad "line 21: no skill id: \"5000\"" "line 31: too few columns" "line 36: no skill id: \"abc\""
            "1.csv: line 6: no item id: \"abc\"" "1.csv: line 11: too few columns"
            "1.csv: line 12: no item id: \"600\"" "2.csv: line 12: no icon index: \"x\"")
  string(FIND "${tool_errors}" "${bad}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the warning '${bad}', got:\n${tool_errors}")
  endif()
endforeach()

set(expected
  img9c/JPG/1.jpg img9c/JPG/6.jpg img9c/JPG/13.jpg img9c/JPG/40.jpg img9c/JPG/84.jpg img9c/JPG/162.jpg
  img9c/JPG/164.jpg img9c/JPG/241.jpg img9c/JPG/261.jpg img9c/JPG/320.jpg img9c/JPG/391.jpg img9c/JPG/395.jpg
  img9p/JPG/5.jpg img9p/JPG/83.jpg img9p/JPG/160.jpg img9p/JPG/240.jpg img9p/JPG/316.jpg img9p/JPG/398.jpg
  img9f/JPG/763.jpg img9f/JPG/769.jpg img9f/JPG/771.jpg img9f/JPG/772.jpg img9f/JPG/789.jpg img9f/JPG/810.jpg
  img9f/JPG/898.jpg
  img9n/JPG/570.jpg img9n/JPG/1478.jpg img9n/JPG/1483.jpg img9n/JPG/1499.jpg img9n/JPG/1546.jpg img9n/JPG/1548.jpg
  img9e/JPG/1992.jpg img9e/JPG/2008.jpg img9e/JPG/2012.jpg img9e/JPG/2017.jpg
  # No profession (2, 3, 1814, 2116, 2374) or PvE-only (1954, 2107, 3422), and the fallback 0.
  img9r/JPG/0.jpg img9r/JPG/2.jpg img9r/JPG/3.jpg img9r/JPG/1814.jpg img9r/JPG/1954.jpg img9r/JPG/2107.jpg
  img9r/JPG/2116.jpg img9r/JPG/2374.jpg img9r/JPG/3422.jpg)
set(fixed design/JPG/878.jpg design/PNG/43.png design/PNG/65535.png
  # The logo of the team screenshots.
  design/PNG/1339.png)
# Overlays, command icons, profession images, skill list markers, team file
# images and tab images.
foreach(range "20 38" "701 769" "100 111" "300 311" "400 417" "601 603" "611 613" "801 805")
  separate_arguments(range)
  list(GET range 0 first)
  list(GET range 1 last)
  foreach(id RANGE ${first} ${last})
    list(APPEND fixed design/PNG/${id}.png)
  endforeach()
endforeach()
# Items (0 is the previous item) and upgrades by picture; upgrade 400 shares
# the picture of upgrade 1.
set(items 0 1 4 22 63 110 145 154 200)
set(upgrades 1 22 48 74 152 156 277 290 301 302)
foreach(id IN LISTS items)
  list(APPEND expected img3/PNG/${id}.png)
endforeach()
foreach(id IN LISTS upgrades)
  list(APPEND expected img4/PNG/${id}.png)
endforeach()
# The eight dye colours of the colour menu, drawn with or without tables.
foreach(id RANGE 2 9)
  list(APPEND fixed img4/PNG/${id}.png)
endforeach()
set(all ${expected} ${fixed})
list(SORT all)
list_pictures(${WORK}/first written)
if(NOT written STREQUAL all)
  set(missing ${all})
  list(REMOVE_ITEM missing ${written})
  set(extra ${written})
  list(REMOVE_ITEM extra ${all})
  message(FATAL_ERROR "pictures differ from the expected set\n  missing: ${missing}\n  extra: ${extra}")
endif()
foreach(icon en_classic_pve.png en_classic_pve.view.png en_classic_pve.edit.png
             de_classic_pvp.png de_classic_pvp.view.png de_classic_pvp.edit.png)
  if(NOT EXISTS ${WORK}/first/skilldata/${icon})
    message(FATAL_ERROR "no database icon ${icon}")
  endif()
endforeach()
file(SHA256 ${WORK}/first/skilldata/en_classic_pve.png en_icon)
file(SHA256 ${WORK}/first/skilldata/de_classic_pvp.png de_icon)
if(en_icon STREQUAL de_icon)
  message(FATAL_ERROR "the menu icons of an English PvE and a German PvP database are the same")
endif()

# Pictures that differ in one fact only look different: profession (Mesmer and
# Necromancer feet), slot (Mesmer feet and chest), the attribute of a weapon
# (Fire Magic staff, Domination Magic headgear), rune grade, upgrade kind; and
# among the window pictures: profession, kind of new document, connect and
# disconnect, dye, team file format, list view style.
foreach(pair "design/PNG/101 design/PNG/102" "design/PNG/702 design/PNG/703" "design/PNG/735 design/PNG/736"
             "design/PNG/762 design/PNG/763" "design/PNG/601 design/PNG/602" "design/PNG/727 design/PNG/728"
             "img3/PNG/1 img3/PNG/4" "img3/PNG/1 img3/PNG/22" "img3/PNG/154 img3/PNG/110"
             "img4/PNG/22 img4/PNG/48" "img4/PNG/48 img4/PNG/74" "img4/PNG/1 img4/PNG/152"
             "img4/PNG/301 img4/PNG/302")
  separate_arguments(pair)
  list(GET pair 0 one)
  list(GET pair 1 other)
  file(SHA256 ${WORK}/first/${one}.png one_hash)
  file(SHA256 ${WORK}/first/${other}.png other_hash)
  if(one_hash STREQUAL other_hash)
    message(FATAL_ERROR "${one} and ${other} are the same picture")
  endif()
endforeach()

# Same input, same bytes.
run_tool(${WORK}/second ${SAMPLE} ${TABLES})
foreach(file IN LISTS all)
  file(SHA256 ${WORK}/first/${file} first_hash)
  file(SHA256 ${WORK}/second/${file} second_hash)
  if(NOT first_hash STREQUAL second_hash)
    message(FATAL_ERROR "${file} differs between two runs")
  endif()
endforeach()

# A run into a used folder replaces the pictures: none of the skills, items or
# upgrades survive a run without a skill list and tables, and the fixed pictures
# are still drawn.
run_tool(${WORK}/first ${WORK}/no-such-skills.csv ${WORK}/no-such-tables)
list_pictures(${WORK}/first written)
set(fallback_set ${fixed} img9r/JPG/0.jpg img3/PNG/0.png)
list(SORT fallback_set)
if(NOT written STREQUAL fallback_set)
  message(FATAL_ERROR "without a skill list and tables expected only the fixed pictures, got: ${written}")
endif()
