# Data libraries: each one is a Qt binary resource file named like the Windows
# resource DLL it stands in for (csv.dll, design.dll, img*.dll, formats.dll).
# Inside the file an entry is <TYPE>/<id>, so a resource is found by type name
# and numeric id.
#
# A library is packed from two folders of <TYPE>/<id>.<ext> files:
#   data/<library>/                  checked-in sources (tables, version, pictures)
#   <build>/generated-data/<library>/ pictures drawn by tessel-datagen at build time
# A checked-in file wins over a drawn one with the same type and id, so a picture
# made by hand replaces its placeholder.
#
# Included by the top CMakeLists.txt, this file defines the build rules. Run with
# "cmake -P" it packs one library (see the end of the file).

if(NOT CMAKE_SCRIPT_MODE_FILE)

set(TESSEL_DATA_LIBRARIES csv design formats img3 img4 img9c img9p img9f img9n img9e img9r)
# The libraries that hold pictures drawn by tessel-datagen.
set(TESSEL_DRAWN_DATA_LIBRARIES design img3 img4 img9c img9p img9f img9n img9e img9r)
set(TESSEL_GENERATED_DATA_DIR ${CMAKE_BINARY_DIR}/generated-data)
set(TESSEL_SKILLDATA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/data/skilldata)
# The game tables whose items (1), upgrades (2) and attributes (6) get pictures.
set(TESSEL_ITEM_TABLES_DIR ${PROJECT_SOURCE_DIR}/data/csv/CSV)
# The databases that the program ships when data/skilldata has no .ini yet.
set(TESSEL_SHIPPED_SKILL_DATABASES
  de_classic_pve de_classic_pvp en_classic_pve en_classic_pvp en2_classic_pve en2_classic_pvp)

# The skill databases: every data/skilldata/<name>.ini names one.
function(tessel_skill_database_names result)
  file(GLOB ini_files CONFIGURE_DEPENDS ${TESSEL_SKILLDATA_SOURCE_DIR}/*.ini)
  set(names)
  foreach(ini IN LISTS ini_files)
    get_filename_component(name ${ini} NAME_WE)
    list(APPEND names ${name})
  endforeach()
  if(NOT names)
    set(names ${TESSEL_SHIPPED_SKILL_DATABASES})
  endif()
  list(SORT names)
  set(${result} ${names} PARENT_SCOPE)
endfunction()

# Runs tessel-datagen: the skill pictures (from the English PvE database, when it
# exists), the item and upgrade pictures of img3.dll and img4.dll (from the item,
# upgrade and attribute tables, those that exist), the fixed pictures of
# design.dll, img3.dll and img9r.dll, and the icons of the skill databases. It
# runs again when the tool, that database or those tables change.
# Sets TESSEL_DATAGEN_STAMP for the libraries that take its pictures.
function(tessel_add_data_pictures)
  set(skills ${TESSEL_SKILLDATA_SOURCE_DIR}/en_classic_pve.csv)
  # Watches the folder, so that a database added later joins the build.
  file(GLOB skill_files CONFIGURE_DEPENDS ${TESSEL_SKILLDATA_SOURCE_DIR}/*.csv)
  set(depends tessel-datagen)
  if(skills IN_LIST skill_files)
    list(APPEND depends ${skills})
  endif()
  # Watched like the skill databases, so that a table added later is read.
  file(GLOB table_files CONFIGURE_DEPENDS ${TESSEL_ITEM_TABLES_DIR}/*.csv)
  foreach(table 1 2 6)
    if(${TESSEL_ITEM_TABLES_DIR}/${table}.csv IN_LIST table_files)
      list(APPEND depends ${TESSEL_ITEM_TABLES_DIR}/${table}.csv)
    endif()
  endforeach()
  tessel_skill_database_names(databases)
  set(database_args)
  set(icons)
  foreach(name IN LISTS databases)
    list(APPEND database_args --database ${name})
    foreach(suffix .png .view.png .edit.png)
      list(APPEND icons ${TESSEL_DATA_OUTPUT_DIR}/skilldata/${name}${suffix})
    endforeach()
  endforeach()
  set(stamp ${TESSEL_GENERATED_DATA_DIR}/datagen.stamp)
  add_custom_command(OUTPUT ${stamp}
    BYPRODUCTS ${icons}
    # Sanitizer builds run the tool too; Qt keeps a few allocations until exit.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tessel-datagen> --out ${TESSEL_GENERATED_DATA_DIR} --skills ${skills}
            --tables ${TESSEL_ITEM_TABLES_DIR}
            --skilldata-out ${TESSEL_DATA_OUTPUT_DIR}/skilldata ${database_args} --stamp ${stamp}
    DEPENDS ${depends}
    COMMENT "Drawing the pictures of the data libraries"
    VERBATIM)
  install(FILES ${icons} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/skilldata)
  set(TESSEL_DATAGEN_STAMP ${stamp} PARENT_SCOPE)
endfunction()

# Packs data/<name> (and its drawn pictures) into <name>.dll beside the programs.
function(tessel_add_data_library name)
  set(source_dir ${PROJECT_SOURCE_DIR}/data/${name})
  file(GLOB sources LIST_DIRECTORIES false CONFIGURE_DEPENDS ${source_dir}/*/*)
  list(SORT sources)
  set(output ${TESSEL_DATA_OUTPUT_DIR}/${name}.dll)
  set(depends ${sources} ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  set(generated_dir "")
  if(name IN_LIST TESSEL_DRAWN_DATA_LIBRARIES)
    set(generated_dir ${TESSEL_GENERATED_DATA_DIR}/${name})
    list(APPEND depends ${TESSEL_DATAGEN_STAMP})
  endif()
  # The list of sources is part of the command, so that removing a source file
  # repacks the library too.
  string(MD5 sources_hash "${sources}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND}
            -DLIBRARY=${name}
            -DSOURCE_DIR=${source_dir}
            -DGENERATED_DIR=${generated_dir}
            -DQRC=${CMAKE_BINARY_DIR}/data-libraries/${name}.qrc
            -DOUTPUT=${output}
            -DRCC=$<TARGET_FILE:Qt6::rcc>
            -DSOURCES_HASH=${sources_hash}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${depends}
    COMMENT "Packing data library ${name}.dll"
    VERBATIM)
  add_custom_target(data_library_${name} DEPENDS ${output})
  add_dependencies(tessel_data data_library_${name})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel)
endfunction()

# Copies the skill databases (.csv and .ini) beside the programs and installs them.
function(tessel_add_skill_databases)
  file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS
    ${TESSEL_SKILLDATA_SOURCE_DIR}/*.csv ${TESSEL_SKILLDATA_SOURCE_DIR}/*.ini)
  set(copies)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    set(copy ${TESSEL_DATA_OUTPUT_DIR}/skilldata/${name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${copy}
      DEPENDS ${file}
      COMMENT "Copying skill database file ${name}"
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(tessel_skill_databases DEPENDS ${copies})
  add_dependencies(tessel_data tessel_skill_databases)
  if(files)
    install(FILES ${files} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/skilldata)
  endif()
endfunction()

# Copies the sample templates (data/samples/Templates, in the game's layout)
# beside the programs as samples/Templates and installs them. The copy is made
# anew whenever a sample changes, comes or goes, so it never keeps a file that
# the sources no longer have.
function(tessel_add_sample_templates)
  set(source_dir ${PROJECT_SOURCE_DIR}/data/samples/Templates)
  set(copy_dir ${TESSEL_DATA_OUTPUT_DIR}/samples/Templates)
  file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${source_dir}/*)
  list(SORT files)
  string(MD5 files_hash "${files}")
  set(stamp ${CMAKE_BINARY_DIR}/sample-templates.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${copy_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source_dir} ${copy_dir}
    # The list of files is part of the command, so that a removed sample goes too.
    COMMAND ${CMAKE_COMMAND} -E echo "Sample templates: ${files_hash}"
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Copying the sample templates"
    VERBATIM)
  add_custom_target(tessel_sample_templates DEPENDS ${stamp})
  add_dependencies(tessel_data tessel_sample_templates)
  install(DIRECTORY ${source_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/samples)
endfunction()

return()
endif()

# ---------------------------------------------------------------------------
# cmake -DLIBRARY=<name> -DSOURCE_DIR=<dir> [-DGENERATED_DIR=<dir>] -DQRC=<file>
#       -DOUTPUT=<file.dll> -DRCC=<rcc> -P DataLibraries.cmake
# Writes the .qrc of one library from both folders and runs rcc on it.
cmake_minimum_required(VERSION 3.25)

foreach(variable LIBRARY SOURCE_DIR QRC OUTPUT RCC)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "DataLibraries.cmake: ${variable} is not set")
  endif()
endforeach()

# Collects <TYPE>/<id> -> file from one folder; a later folder replaces entries.
set(aliases)
foreach(folder IN ITEMS "${GENERATED_DIR}" "${SOURCE_DIR}")
  if(folder STREQUAL "" OR NOT IS_DIRECTORY "${folder}")
    continue()
  endif()
  file(GLOB files LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*/*)
  list(SORT files)
  set(seen_here)
  foreach(file IN LISTS files)
    get_filename_component(type ${file} DIRECTORY)
    get_filename_component(id ${file} NAME_WE)
    if(NOT id MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${folder}/${file}: a data library entry is named <TYPE>/<id>.<ext> with a numeric id")
    endif()
    set(alias ${type}/${id})
    if(alias IN_LIST seen_here)
      message(FATAL_ERROR "${folder}: two files for the entry ${alias}")
    endif()
    list(APPEND seen_here ${alias})
    string(MAKE_C_IDENTIFIER "${alias}" key)
    set(entry_${key} ${folder}/${file})
    list(APPEND aliases ${alias})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES aliases)
list(SORT aliases COMPARE NATURAL)

set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
foreach(alias IN LISTS aliases)
  string(MAKE_C_IDENTIFIER "${alias}" key)
  string(APPEND qrc "  <file alias=\"${alias}\">${entry_${key}}</file>\n")
endforeach()
string(APPEND qrc "</qresource>\n</RCC>\n")
set(old_qrc "")
if(EXISTS ${QRC})
  file(READ ${QRC} old_qrc)
endif()
if(NOT old_qrc STREQUAL qrc)
  file(WRITE ${QRC} "${qrc}")
endif()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
execute_process(COMMAND ${RCC} --binary --output ${OUTPUT}.part ${QRC}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "rcc failed for ${LIBRARY}: ${errors}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
