# Data libraries: each one is a Qt binary resource file named like the Windows
# resource DLL it stands in for (csv.dll, design.dll, img*.dll, formats.dll).
# Its sources are data/<library>/<TYPE>/<id>.<ext>; inside the file the entry
# is <TYPE>/<id>, so a resource is found by type name and numeric id.

set(TESSEL_DATA_LIBRARIES csv design formats img3 img4 img9c img9p img9f img9n img9e img9r)

function(tessel_add_data_library name)
  set(source_dir ${PROJECT_SOURCE_DIR}/data/${name})
  file(GLOB_RECURSE entries CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*/*)
  list(SORT entries)
  set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
  set(deps)
  foreach(entry IN LISTS entries)
    get_filename_component(type ${entry} DIRECTORY)
    get_filename_component(id ${entry} NAME_WE)
    string(APPEND qrc "  <file alias=\"${type}/${id}\">${source_dir}/${entry}</file>\n")
    list(APPEND deps ${source_dir}/${entry})
  endforeach()
  string(APPEND qrc "</qresource>\n</RCC>\n")
  set(qrc_file ${CMAKE_BINARY_DIR}/data-libraries/${name}.qrc)
  file(CONFIGURE OUTPUT ${qrc_file} CONTENT "${qrc}")
  qt_add_binary_resources(data_library_${name} ${qrc_file}
    DESTINATION ${TESSEL_DATA_OUTPUT_DIR}/${name}.dll)
  add_dependencies(tessel_data data_library_${name})
  install(FILES ${TESSEL_DATA_OUTPUT_DIR}/${name}.dll DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel)
endfunction()
