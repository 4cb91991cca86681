# The core's sources, relative to this folder: the programs' core library and the
# fuzz targets (fuzz/) both build from this list.
set(quorvel_core_sources
  answers_file.h answers_file.cpp
  answers_read.h answers_read.cpp
  aiken.cpp
  bank_common.h bank_common.cpp
  codepage.h codepage.cpp
  content_package.h content_package.cpp
  field_cipher.h field_cipher.cpp
  gift.cpp
  info_file.h info_file.cpp
  instructions.h instructions.cpp
  interchange.h interchange.cpp
  io_status.h io_status.cpp
  item_stats.h item_stats.cpp
  moodle_xml.cpp
  new_file.h new_file.cpp
  paths.h paths.cpp
  properties_changes.h properties_changes.cpp
  qti12.cpp
  qti21.cpp
  question.h question.cpp
  score_log.h score_log.cpp
  score_results.h score_results.cpp
  system_calls.h system_calls.cpp
  test_contents.h test_contents.cpp
  test_conversion.h test_conversion.cpp
  test_properties.h test_properties.cpp
  test_record.h test_record.cpp
  test_settings.h test_settings.cpp
  wrap_text.h wrap_text.cpp
  file_io.h
)
