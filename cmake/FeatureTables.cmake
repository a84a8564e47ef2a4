# The tables a feature's folder adds its rows to, gathered when the build is configured: the game,
# the asset maker and the server read the gathered files, never a copy of their rows.

# The files named `pattern` under the folders, in the order of their paths.
function(zindelo_feature_files out pattern)
  set(files)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/${pattern})
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The lines of a feature's file after its lines of "#" comments: its header and its rows.
function(zindelo_feature_lines file header rows)
  file(STRINGS ${file} lines)
  list(FILTER lines EXCLUDE REGEX "^#")
  list(POP_FRONT lines first)
  set(${header} "${first}" PARENT_SCOPE)
  set(${rows} "${lines}" PARENT_SCOPE)
endfunction()

# Adds `value` to the list named `taken`; a value taken before stops the configure run, saying
# `why`.
macro(zindelo_take_once taken value why)
  if("${value}" IN_LIST ${taken})
    message(FATAL_ERROR "${why}")
  endif()
  list(APPEND ${taken} "${value}")
endmacro()

# Writes `text` to `path` only when it changes, so an unchanged table builds nothing again.
function(zindelo_write_table path text)
  file(WRITE ${path}.new "${text}")
  configure_file(${path}.new ${path} COPYONLY)
  file(REMOVE ${path}.new)
endfunction()

# The item table. Each "*store_rows.txt" under the folders holds, after its lines of "#"
# comments, rows of the same header: "Place" (the row's place in the table, lowest first), the
# game's own columns, and the server's default "Price" and "StoreOrder". Writes `game_table` (the
# game's columns, as the store reads them) and `server_table` (the game's columns and the
# server's two).
function(zindelo_gather_store_rows game_table server_table)
  zindelo_feature_files(files "*store_rows.txt" ${ARGN})
  set(header "")
  set(keyed)
  set(places)
  set(skus)
  foreach(file IN LISTS files)
    zindelo_feature_lines(${file} first lines)
    if(header STREQUAL "")
      set(header "${first}")
      set(headerFile ${file})
    elseif(NOT first STREQUAL header)
      message(FATAL_ERROR "${file}: its header differs from the one of ${headerFile}")
    endif()
    string(REGEX MATCHALL "\t" tabs "${header}")
    list(LENGTH tabs columns)
    foreach(line IN LISTS lines)
      string(REGEX MATCHALL "\t" tabs "${line}")
      list(LENGTH tabs rowColumns)
      if(NOT rowColumns EQUAL columns)
        message(FATAL_ERROR "${file}: a row with other columns than its header: ${line}")
      endif()
      if(NOT line MATCHES "^([0-9]+)\t([^\t]+)\t")
        message(FATAL_ERROR "${file}: a row without its place and SKU: ${line}")
      endif()
      set(place ${CMAKE_MATCH_1})
      set(sku ${CMAKE_MATCH_2})
      if(NOT line MATCHES "\t[0-9]*\t[0-9]*$")
        message(FATAL_ERROR "${file}: ${sku}'s price and store order are not whole numbers")
      endif()
      zindelo_take_once(places ${place} "${file}: ${sku} takes place ${place}, which another row has")
      zindelo_take_once(skus ${sku} "${file}: ${sku} has a second row")
      # A key of fixed width sorts the rows by their place.
      string(LENGTH "${place}" width)
      math(EXPR padding "10 - ${width}")
      string(REPEAT "0" ${padding} zeros)
      list(APPEND keyed "${zeros}${place}\t${line}")
    endforeach()
  endforeach()
  if(header STREQUAL "")
    message(FATAL_ERROR "no store rows under ${ARGN}")
  endif()
  list(SORT keyed)
  # (A match, not a replacement: a replacement repeats at the start of what it leaves.)
  string(REGEX MATCH "^[^\t]*\t(.*)$" serverText "${header}")
  set(serverText "${CMAKE_MATCH_1}")
  string(REGEX MATCH "^(.*)\t[^\t]*\t[^\t]*$" gameText "${serverText}")
  set(gameText "${CMAKE_MATCH_1}\n")
  string(APPEND serverText "\n")
  foreach(entry IN LISTS keyed)
    string(REGEX MATCH "^[^\t]*\t[^\t]*\t(.*)$" row "${entry}")
    string(APPEND serverText "${CMAKE_MATCH_1}\n")
    string(REGEX MATCH "^(.*)\t[^\t]*\t[^\t]*$" row "${CMAKE_MATCH_1}")
    string(APPEND gameText "${CMAKE_MATCH_1}\n")
  endforeach()
  zindelo_write_table(${game_table} "${gameText}")
  zindelo_write_table(${server_table} "${serverText}")
endfunction()

# The mini games' score rules for the server. Each "score_rules.txt" under the folders holds, after
# its lines of "#" comments, the header "Leaderboard	SettingsName	Levels	ScorePerSecond
# ScoreAllowance	RoundCoins" and a row per leaderboard of its game: the member of the mini-game
# settings with its coins, its level ids (comma-separated), the most a round may score (score <=
# duration x ScorePerSecond + ScoreAllowance; no limit when ScorePerSecond is below 0) and the
# coins of its round: the settings' keys that hold them, each with its default ("maxCoins=200"),
# or a fixed number, comma-separated; a round pays at most twice the largest x coinValue. The
# rows of one game's settings name hold the same coins. Writes their rows under one header to
# `table`.
function(zindelo_gather_score_rules table)
  zindelo_feature_files(files score_rules.txt ${ARGN})
  set(header "Leaderboard\tSettingsName\tLevels\tScorePerSecond\tScoreAllowance\tRoundCoins")
  set(text "${header}\n")
  set(leaderboards)
  set(coinsOf)
  foreach(file IN LISTS files)
    zindelo_feature_lines(${file} first lines)
    if(NOT first STREQUAL header)
      message(FATAL_ERROR "${file}: its header is not \"${header}\"")
    endif()
    foreach(line IN LISTS lines)
      set(number "-?[0-9]+(\\.[0-9]+)?")
      set(coins "([A-Za-z0-9]+=)?[0-9]+")
      if(NOT line MATCHES
         "^([A-Za-z0-9]+)\t([A-Za-z0-9]+)\t[a-z0-9]+(,[a-z0-9]+)*\t${number}\t${number}\t(${coins}(,${coins})*)$")
        message(FATAL_ERROR "${file}: not a score rule: ${line}")
      endif()
      set(leaderboard ${CMAKE_MATCH_1})
      set(settingsName ${CMAKE_MATCH_2})
      set(roundCoins "${CMAKE_MATCH_6}")
      zindelo_take_once(leaderboards ${leaderboard} "${file}: ${leaderboard} has a second rule")
      # (A list of pairs: a settings name, then its coins; the coins hold no semicolon.)
      list(FIND coinsOf "${settingsName}" at)
      if(at LESS 0)
        list(APPEND coinsOf "${settingsName}" "${roundCoins}")
      else()
        math(EXPR at "${at} + 1")
        list(GET coinsOf ${at} earlier)
        if(NOT earlier STREQUAL roundCoins)
          message(FATAL_ERROR "${file}: ${leaderboard}'s round coins differ from another rule of ${settingsName}")
        endif()
      endif()
      string(APPEND text "${line}\n")
    endforeach()
  endforeach()
  zindelo_write_table(${table} "${text}")
endfunction()

# A toy's or mini game's art: the "*_art.cpp" files in the toys' and mini games' folders, each
# registering what it draws (tools/make_assets/toy_art.h). They are built into the asset maker
# only; the game's toys and mini games targets leave them out.
function(zindelo_toy_art_files out)
  zindelo_feature_files(files "*_art.cpp" ${PROJECT_SOURCE_DIR}/src/activities/toys
                        ${PROJECT_SOURCE_DIR}/src/activities/minigames)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(ZINDELO_FEATURE_TABLES ${CMAKE_BINARY_DIR}/feature_tables)
set(ZINDELO_STORE_TABLE ${ZINDELO_FEATURE_TABLES}/store_items.txt)
set(ZINDELO_SERVER_STORE_TABLE ${ZINDELO_FEATURE_TABLES}/server_store_items.txt)
zindelo_gather_store_rows(${ZINDELO_STORE_TABLE} ${ZINDELO_SERVER_STORE_TABLE} ${PROJECT_SOURCE_DIR}/src)
set(ZINDELO_SCORE_RULES ${ZINDELO_FEATURE_TABLES}/score_rules.txt)
zindelo_gather_score_rules(${ZINDELO_SCORE_RULES} ${PROJECT_SOURCE_DIR}/src/activities/minigames)
