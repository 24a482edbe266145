if(NOT EXISTS "${FILE}")
  file(WRITE "${FILE}" "")
endif()
