# Run before the link of a folder's one test program (halvora_add_tests
# ONE_PROGRAM): fails when two of its test sources both define an inline
# function, a class's inline member or an inline variable of one name
# outside an anonymous namespace. The linker keeps one such weak definition
# for both files without a word, so one test would run the other's helper.
# A weak symbol counts when the source of each object defining it declares
# its first name at file scope (a class, struct, union, enum, function,
# inline variable, or a namespace holding one): what both merely take from
# a shared header counts not.
#   -DNM=<nm> -DOBJECTS=<objects> -DSOURCES=<test sources>
# An object is matched to its source by name (tst_x.cpp.o, tst_x.cpp), a
# unity batch's to those it includes.

cmake_minimum_required(VERSION 3.20)

set(identifier "[A-Za-z_][A-Za-z_0-9]*")

# The names `src` declares at file scope, as mangled name parts: types and
# functions into `declared`, namespaces into `spaces`; into `plain` as they
# are (a variable at global scope keeps its name unmangled).
function(_declared_names src declared spaces plain)
  file(STRINGS ${src} lines)
  set(names)
  set(namespaces)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[A-Za-z_]" OR line MATCHES "^(static|using|typedef|return|QTEST_|Q_DECLARE)")
      continue()
    endif()
    if(line MATCHES "^namespace +(${identifier})")
      list(APPEND namespaces ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(template *<.*> *)?(class|struct|union|enum( +class| +struct)?) +(${identifier})")
      set(type ${CMAKE_MATCH_4})
      # A declaration alone (class X;) defines nothing.
      if(NOT line MATCHES "^(class|struct|union) +${identifier} *;")
        list(APPEND names ${type})
      endif()
    elseif(line MATCHES ";$")
      # A variable of one translation unit, or a declaration: only an inline
      # variable is weak.
      if(line MATCHES "^inline [^(]*[^A-Za-z_0-9](${identifier}) *(=|{)")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    elseif(line MATCHES "(${identifier})(::${identifier})* *\\(")
      # A function's definition, or a member's (Outer::f): its first name.
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^inline [^(]*[^A-Za-z_0-9](${identifier}) *(=|{)")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names "|" unmangled)
  foreach(kind names namespaces)
    set(parts)
    list(REMOVE_DUPLICATES ${kind})
    foreach(name IN LISTS ${kind})
      string(LENGTH ${name} length)
      list(APPEND parts ${length}${name})
    endforeach()
    list(JOIN parts "|" parts)
    set(${kind} ${parts})
  endforeach()
  set(${declared} "${names}" PARENT_SCOPE)
  set(${spaces} "${namespaces}" PARENT_SCOPE)
  set(${plain} "${unmangled}" PARENT_SCOPE)
endfunction()

# The test sources an object was compiled from: its own (tst_x.cpp.o), or
# those its unity batch includes (unity_batch_0_cxx.cxx.o beside its .cxx),
# whose definitions the compiler already keeps apart within the batch.
function(_object_sources object out label)
  get_filename_component(name ${object} NAME)
  string(REGEX REPLACE "\\.(cpp|cxx|cc)\\.o(bj)?$" "" base ${name})
  set(bases ${base})
  if(name MATCHES "^unity_[A-Za-z_0-9]+_cxx\\.cxx\\.o(bj)?$")
    string(REGEX REPLACE "\\.o(bj)?$" "" batch ${object})
    file(STRINGS ${batch} included REGEX "^#include \"[^\"]*\\.cpp\"")
    set(bases)
    foreach(line IN LISTS included)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" path "${line}")
      get_filename_component(base ${path} NAME_WE)
      list(APPEND bases ${base})
    endforeach()
  endif()
  set(found)
  set(names)
  foreach(src IN LISTS SOURCES)
    get_filename_component(src_base ${src} NAME_WE)
    if(src_base IN_LIST bases)
      list(APPEND found ${src})
      list(APPEND names ${src_base}.cpp)
    endif()
  endforeach()
  list(JOIN names " + " names)
  set(${out} ${found} PARENT_SCOPE)
  set(${label} "${names}" PARENT_SCOPE)
endfunction()

set(keys)
foreach(object IN LISTS OBJECTS)
  _object_sources(${object} sources base)
  if(NOT sources)
    continue()
  endif()
  set(declared)
  set(spaces)
  set(plain)
  foreach(source IN LISTS sources)
    _declared_names(${source} one_declared one_spaces one_plain)
    foreach(kind declared spaces plain)
      if(one_${kind})
        if(${kind})
          string(APPEND ${kind} "|")
        endif()
        string(APPEND ${kind} "${one_${kind}}")
      endif()
    endforeach()
  endforeach()
  if(NOT declared)
    continue()
  endif()
  execute_process(COMMAND ${NM} -P --defined-only ${object}
    OUTPUT_FILE ${object}.symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  # _Z, a special name's prefix (vtable, typeinfo, guard, thunk), a local
  # entity's Z, a nested name's N and qualifiers, the namespaces the file
  # declares, then a name the file declares; weak or unique, defined.
  set(special "TV|TI|TS|TT|GV|GR|Thn?[0-9]+_|Tvn?[0-9]+_n?[0-9]+_")
  set(pattern "^_Z(${special})?Z?N?[rVK]*")
  if(spaces)
    string(APPEND pattern "(${spaces})*")
  endif()
  string(APPEND pattern "(${declared})[^ ]*")
  set(pattern "(${pattern}|^(${plain})) [WVu] ")
  file(STRINGS ${object}.symbols weak REGEX "${pattern}")
  file(REMOVE ${object}.symbols)
  foreach(line IN LISTS weak)
    string(REGEX REPLACE " .*" "" symbol "${line}")
    string(MAKE_C_IDENTIFIER "${symbol}" key)
    if(NOT DEFINED in_${key})
      list(APPEND keys ${key})
      set(symbol_${key} ${symbol})
    endif()
    list(APPEND in_${key} "${base}")
  endforeach()
endforeach()

find_program(CXXFILT NAMES c++filt llvm-cxxfilt)
set(clashes)
foreach(key IN LISTS keys)
  list(LENGTH in_${key} count)
  if(count GREATER 1)
    set(shown ${symbol_${key}})
    if(CXXFILT)
      execute_process(COMMAND ${CXXFILT} ${shown} OUTPUT_VARIABLE shown OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    list(JOIN in_${key} ", " files)
    string(APPEND clashes "\n  ${shown}: ${files}")
  endif()
endforeach()
if(clashes)
  message(FATAL_ERROR "Test sources of one program define the same weak symbol outside an anonymous namespace; "
    "the linker would keep one definition for all of them. Put each file's helpers in an anonymous namespace:"
    "${clashes}")
endif()
