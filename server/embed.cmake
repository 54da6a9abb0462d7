# Writes OUT: a C++ file holding the default configuration and the schema scripts as string literals.
function(append_literal var path)
  file(READ ${path} text)
  set(${var} "${${var}}R\"quizsql(${text})quizsql\"" PARENT_SCOPE)
endfunction()

function(append_migrations var files)
  set(out "")
  list(SORT files)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    file(READ ${f} text)
    string(APPEND out "  {\"${name}\", R\"quizsql(${text})quizsql\"},\n")
  endforeach()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

file(READ ${CONFIG} config_text)
append_migrations(sqlite_list "${SQLITE}")
append_migrations(pg_list "${PG}")
file(WRITE ${OUT} "// Generated from server/config and server/migrations; do not edit.
#include \"store/embedded.hpp\"
namespace quiz::embedded {
const char* defaultConfig() { return R\"quizjson(${config_text})quizjson\"; }
const std::vector<Migration>& sqliteMigrations() {
  static const std::vector<Migration> list{
${sqlite_list}  };
  return list;
}
const std::vector<Migration>& postgresqlMigrations() {
  static const std::vector<Migration> list{
${pg_list}  };
  return list;
}
}  // namespace quiz::embedded
")
