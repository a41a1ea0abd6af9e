# Build helpers shared by every subsystem folder.
#
# halvora_add_library(<name> [HEADLESS] [DIRS <folder>...] [LINK <target>...] [EXCLUDE <file>...])
#   One library per subsystem folder (shared or static: HALVORA_LIBRARY_TYPE,
#   which the resource libraries take too). Sources are the .cpp/.h files of
#   the listed folders (default: the calling folder), so adding a class only
#   means adding its two files. A HEADLESS library is one console mode links:
#   halvora_check_headless() fails the configure when one reaches a widget
#   module through its links, directly or through another library.
# halvora_check_headless()
#   Called once every library exists (end of the top CMakeLists.txt).
# halvora_add_tests(<folder> LINK <target>... [GL <tst_name>...])
#   One executable per tests/<folder>/tst_*.cpp, registered with CTest. The
#   tests named after GL need an OpenGL context: they run on the xcb platform
#   through scripts/run-gl-test.sh, which starts a virtual X display of their
#   own (Mesa's software renderer) when DISPLAY is not set, so they run side
#   by side like the others.
# halvora_order_tests()
#   Gives the tests of the calling folder the order a fresh build folder's
#   CTest starts them in (halvora_add_tests calls it), at the folder's end.
# halvora_fuzz_instrument(<target>...)
#   Compiles the libraries a fuzz target reaches with libFuzzer's coverage and
#   the sanitizers (-DHALVORA_FUZZ=ON, clang only).
# halvora_fuzz_target(<name> <source>... CORPUS <folder> LINK <target>...)
#   A libFuzzer executable with AddressSanitizer (and, fuzzing, UBSan), run
#   by CTest over its committed corpus (<folder> below tests/data) for a
#   short fixed number of inputs with its cost limits (label "fuzz"), and
#   listed with them in fuzz-targets.txt of the build folder for
#   bench/fuzz/run.sh. Built where HALVORA_FUZZ_TARGETS is on.
# halvora_npm_install(<dir> <src> <stamp-var> [COMMENT <text>])
#   Installs the npm packages pinned in <src>'s package.json and
#   package-lock.json into <dir>/node_modules with npm ci (HALVORA_NPM), and
#   sets <stamp-var> to the file that command produces, for DEPENDS lists.

set(HALVORA_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QVariant> <QtCore/QSharedPointer>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QDebug>
  <QtCore/QPointer> <QtCore/QSettings> <QtCore/QTemporaryDir> <QtCore/QDateTime>
  <QtCore/QCoreApplication> <QtCore/QStandardPaths> <QtCore/QTimer> <QtCore/QUrl>
  <QtCore/QRegularExpression> <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument>
  <QtCore/QProcess> <QtCore/QBuffer> <QtCore/QMutex> <QtCore/QElapsedTimer>
  <vector> <memory> <functional> <algorithm> <cmath>)
# Added for what reaches Qt Gui, and then Qt Widgets: the headers most of our
# sources and tests include, whose parsing took most of their compile time.
set(HALVORA_PCH_GUI_HEADERS
  <QtGui/QImage> <QtGui/QColor> <QtGui/QPainter> <QtGui/QPixmap> <QtGui/QIcon>
  <QtGui/QAction> <QtGui/QUndoStack> <QtGui/QMouseEvent> <QtGui/QKeyEvent>)
set(HALVORA_PCH_WIDGET_HEADERS
  <QtWidgets/QWidget> <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QPushButton>
  <QtWidgets/QToolButton> <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QCheckBox>
  <QtWidgets/QSpinBox> <QtWidgets/QMenu> <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout>
  <QtWidgets/QDialog> <QtWidgets/QDialogButtonBox> <QtWidgets/QGroupBox> <QtWidgets/QMainWindow>
  <QtWidgets/QTreeView> <QtWidgets/QMessageBox>)

# -DHALVORA_SHARED_LIBRARIES=ON builds the libraries shared: each of some
# five hundred test programs then holds only its own code (static, each
# links in a copy of all it reaches: 10 MB a program, 6.5 GB a build folder,
# against 90 MB in all shared) and links in two thirds of the time. Off by
# default, as an installed build is the two programs alone; shared, they
# find the libraries in the build folder, or installed in lib/halvora beside
# bin/. Without semantic interposition a shared library calls its own
# functions directly, as it does linked static.
option(HALVORA_SHARED_LIBRARIES "Build the subsystem libraries shared (test programs of their own code alone)" OFF)
if(HALVORA_SHARED_LIBRARIES)
  set(HALVORA_LIBRARY_TYPE SHARED)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fno-semantic-interposition HALVORA_HAVE_NO_INTERPOSITION)
  if(HALVORA_HAVE_NO_INTERPOSITION)
    add_compile_options(-fno-semantic-interposition)
  endif()
  include(GNUInstallDirs)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/halvora")
else()
  set(HALVORA_LIBRARY_TYPE STATIC)
endif()

# A clean build links a few hundred programs, most of them tests that take
# in the static libraries: LLVM's lld (deps.txt) links them all in two
# thirds of the time gold takes (the largest in half), and gold three times
# faster than the default linker, which is left where neither is installed.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" HALVORA_HAVE_LLD)
if(HALVORA_HAVE_LLD)
  add_link_options("-fuse-ld=lld")
else()
  check_linker_flag(CXX "-fuse-ld=gold" HALVORA_HAVE_GOLD)
  if(HALVORA_HAVE_GOLD)
    add_link_options("-fuse-ld=gold")
  endif()
endif()

# -DHALVORA_SANITIZE=address;undefined or =thread compiles and links every
# target, tests included, with those sanitizers (scripts/test-sanitized.sh
# builds and runs them in a folder of their own).
set(HALVORA_SANITIZE "" CACHE STRING "Sanitizers for the whole build: address;undefined, or thread")
if(HALVORA_SANITIZE)
  set(known address undefined thread)
  foreach(s IN LISTS HALVORA_SANITIZE)
    if(NOT s IN_LIST known)
      message(FATAL_ERROR "HALVORA_SANITIZE: unknown sanitizer '${s}' (address, undefined, thread)")
    endif()
  endforeach()
  if("thread" IN_LIST HALVORA_SANITIZE AND "address" IN_LIST HALVORA_SANITIZE)
    message(FATAL_ERROR "HALVORA_SANITIZE: thread and address cannot share one build")
  endif()
  list(JOIN HALVORA_SANITIZE "," sanitizers)
  # Frame pointers and line tables give reports whole stacks with file:line;
  # -O1 keeps those stacks close to the source and builds in half the time.
  add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -g1 -O1)
  add_link_options(-fsanitize=${sanitizers})
  # UBSan's data for each check needs one relocation per pointer in a
  # position-independent program, a third of a test's size: packed (GNU ld
  # knows how, gold does not) and with compressed line tables a sanitized
  # suite takes less than half the disk.
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" HALVORA_HAVE_PACKED_RELOCS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(HALVORA_HAVE_PACKED_RELOCS)
    add_link_options(-fuse-ld=bfd LINKER:-z,pack-relative-relocs)
  endif()
  add_link_options(LINKER:--compress-debug-sections=zlib)
  # GCC's null checks (null, nonnull-attribute, returns-nonnull-attribute)
  # stop it from folding a function's address against null in a constant
  # expression; halvora_keep_constant_addresses(<file>...) builds the files
  # whose static_asserts do that without those three checks.
  if("undefined" IN_LIST HALVORA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(HALVORA_CONSTANT_ADDRESS_OPTIONS -fno-sanitize=null,nonnull-attribute,returns-nonnull-attribute)
  endif()
  # The tests run with these options and suppressions; CTest reads them from
  # the file below, and the same option in the caller's environment wins, as
  # it comes after.
  set(supp ${PROJECT_SOURCE_DIR}/scripts/sanitizers)
  set(options)
  if("address" IN_LIST HALVORA_SANITIZE)
    # Pinned in the programs that draw with OpenGL (scripts/sanitizers/gldriverpin.cpp).
    find_file(HALVORA_MESA_SOFTWARE_DRIVER swrast_dri.so
      PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri NO_DEFAULT_PATH)
    list(APPEND options
      ASAN_OPTIONS "detect_odr_violation=2:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
      LSAN_OPTIONS "suppressions=${supp}/lsan.supp:print_suppressions=0")
  endif()
  if("undefined" IN_LIST HALVORA_SANITIZE)
    list(APPEND options
      UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1:suppressions=${supp}/ubsan.supp")
  endif()
  if("thread" IN_LIST HALVORA_SANITIZE)
    list(APPEND options
      # QProcess's child may start a thread before it execs; TSan would
      # otherwise kill it. The longest access history: with the default, a
      # long console run loses the stack of a race's earlier access, and a
      # hand-over inside Qt (a pooled job that read the caller's stack,
      # which the caller later reuses) no longer matches its suppression
      # and is reported against whatever our code put in that place next.
      # Races are told apart by their stacks only: by default TSan also keeps
      # every racing address, suppressed or not, in a list it searches from
      # the start for each new race. Qt's hand-overs of whole images to its
      # threads race on millions of pixels, and that search, not the work,
      # took the tiling tests past an hour.
      TSAN_OPTIONS "second_deadlock_stack=1:die_after_fork=0:history_size=7:suppress_equal_addresses=0:suppressions=${supp}/tsan.supp:print_suppressions=0")
  endif()
  # The same for the programs the build itself runs (the skin and tour
  # builders): scripts/test-sanitized.sh sources the shell form.
  set(script "# Written by cmake/Halvora.cmake for HALVORA_SANITIZE=${HALVORA_SANITIZE}.\n")
  set(shell "${script}")
  while(options)
    list(POP_FRONT options name value)
    string(APPEND script "set(ENV{${name}} \"${value}:\$ENV{${name}}\")\n")
    string(APPEND shell "export ${name}=\"${value}:\${${name}:-}\"\n")
  endwhile()
  file(WRITE ${PROJECT_BINARY_DIR}/sanitizer-options.cmake "${script}")
  file(WRITE ${PROJECT_BINARY_DIR}/sanitizer-options.sh "${shell}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
    ${PROJECT_BINARY_DIR}/sanitizer-options.cmake)
endif()

function(halvora_keep_constant_addresses)
  if(HALVORA_CONSTANT_ADDRESS_OPTIONS)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${HALVORA_CONSTANT_ADDRESS_OPTIONS}"
      SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# AUTOMOC hands moc the compiler's own include folders, and moc then parses
# the whole standard library for every header it scans, most of its time.
# Moc needs none of it (the output is the same); the plain system folders
# stay listed so CMake still keeps them off compile lines.
list(FILTER CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES EXCLUDE REGEX "/c\\+\\+/|/gcc/")

function(halvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # ccache can cache compiles that use a precompiled header only in this mode
  # (GCC), or with the header's time stamp left out of it (Clang).
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    else()
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
endfunction()

# Each library compiles its sources in batches, one translation unit a
# batch: the headers every source of a folder includes (Qt's beyond the
# shared precompiled set, the library's own) are then parsed once a batch
# rather than once a file, most of the libraries' compile time. Sources with
# compile settings of their own are left out by CMake and compiled alone.
# Off (-DHALVORA_UNITY_BUILD=OFF) every source is compiled by itself again,
# which is how a name two files both define at file scope is caught early.
option(HALVORA_UNITY_BUILD "Compile each library's sources in batches (unity build)" ON)
set(HALVORA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of a library")

# A shared library is installed with the programs that load it. Nothing is
# exported by name (every symbol is), so it is compiled without CMake's
# <name>_EXPORTS definition, exactly as when static.
function(halvora_install_library name)
  if(HALVORA_SHARED_LIBRARIES)
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/halvora COMPONENT halvora)
  endif()
endfunction()

function(halvora_add_library name)
  cmake_parse_arguments(ARG "HEADLESS" "" "DIRS;LINK;PRIVATE_LINK;EXCLUDE" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} ${HALVORA_LIBRARY_TYPE} ${sources})
  halvora_install_library(${name})
  if(HALVORA_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${HALVORA_UNITY_BATCH_SIZE})
  endif()
  target_include_directories(${name} PUBLIC ${ARG_DIRS})
  # A static library's compiled resources register themselves only when the
  # linker keeps them. A .qrc that no source of the library loads with
  # Q_INIT_RESOURCE (icon sets the widgets name by path alone) has its init
  # function named as undefined, which keeps it in every program that links
  # the library; the others stay loaded when and where their code says.
  set(code ${sources})
  list(FILTER code INCLUDE REGEX "\\.cpp$")
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.qrc$")
      get_filename_component(qrc ${src} NAME_WE)
      set(loaded)
      foreach(file IN LISTS code)
        file(STRINGS ${file} loaded REGEX "Q_INIT_RESOURCE\\(${qrc}\\)")
        if(loaded)
          break()
        endif()
      endforeach()
      if(NOT loaded)
        string(LENGTH "qInitResources_${qrc}" len)
        target_link_options(${name} INTERFACE "LINKER:--undefined=_Z${len}qInitResources_${qrc}v")
      endif()
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  _halvora_defer_pch(${name} halvora_pch)
  halvora_warnings(${name})
  if(ARG_HEADLESS)
    set_property(GLOBAL APPEND PROPERTY HALVORA_HEADLESS_LIBRARIES ${name})
  endif()
endfunction()

# The Qt modules whose classes are widgets; a headless library reaches none.
set(HALVORA_WIDGET_MODULES Qt6::Widgets Qt6::OpenGLWidgets Qt6::WebEngineWidgets Qt6::QuickWidgets
    Qt6::SvgWidgets Qt6::MultimediaWidgets Qt6::PrintSupport)

# Walks the links of <target> (its own for our libraries, the interface of
# imported ones) and sets <out> to the chain that reaches a widget module,
# empty when none does. The targets walked are kept in a global property.
function(_halvora_widget_chain target out)
  set(chain)
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  if(links)
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST HALVORA_WIDGET_MODULES)
        set(chain ${target} ${link})
        break()
      endif()
      get_property(walked GLOBAL PROPERTY _HALVORA_WALKED)
      if(TARGET ${link} AND NOT link IN_LIST walked)
        set_property(GLOBAL APPEND PROPERTY _HALVORA_WALKED ${link})
        _halvora_widget_chain(${link} below)
        if(below)
          set(chain ${target} ${below})
          break()
        endif()
      endif()
    endforeach()
  endif()
  set(${out} ${chain} PARENT_SCOPE)
endfunction()

function(halvora_check_headless)
  get_property(libraries GLOBAL PROPERTY HALVORA_HEADLESS_LIBRARIES)
  foreach(lib IN LISTS libraries)
    set_property(GLOBAL PROPERTY _HALVORA_WALKED ${lib})
    _halvora_widget_chain(${lib} chain)
    if(chain)
      list(JOIN chain " -> " text)
      message(FATAL_ERROR "${lib} is headless (console mode links it) but reaches widgets: ${text}")
    endif()
  endforeach()
endfunction()

# Precompiled headers built once each and shared, one set by the libraries
# and one by the test programs (a header of its own per library cost a
# twentieth of a clean build and held Qt Core only): for what reaches Qt
# Widgets, for what reaches Qt Gui, and for the rest. GCC takes a header only
# where every macro it was built with is defined alike, so each is built with
# its modules' definitions alone, which all its users share.
function(_halvora_pch_target name)
  add_library(${name} OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_stub.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  halvora_warnings(${name})
endfunction()
# A test program's own code drives the libraries, which keep the full
# optimisation: unoptimised it compiles in two thirds of the time, the code
# generation having been half of it. Its headers are built the same way, as
# GCC takes a header only at the optimisation it was built with. Sanitized
# builds keep their one level for all.
# The test folders whose own code draws reference pictures pixel by pixel
# keep it optimised, with the libraries' headers: unoptimised, a run of theirs
# took twice as long. A single test whose own code does the heavy work is
# named in OPTIMIZED of halvora_add_tests instead (its folder's other tests
# keep the cheap compile).
set(HALVORA_OPTIMIZED_TEST_FOLDERS viewer)
if(HALVORA_SANITIZE)
  set(HALVORA_TEST_OPTIMIZE)
else()
  set(HALVORA_TEST_OPTIMIZE -O0)
endif()
_halvora_pch_target(halvora_pch_core Qt6::Core)
target_precompile_headers(halvora_pch_core PRIVATE ${HALVORA_PCH_HEADERS})
_halvora_pch_target(halvora_pch_gui Qt6::Gui)
target_precompile_headers(halvora_pch_gui PRIVATE ${HALVORA_PCH_HEADERS} ${HALVORA_PCH_GUI_HEADERS})
_halvora_pch_target(halvora_pch_widgets Qt6::Widgets)
target_precompile_headers(halvora_pch_widgets PRIVATE ${HALVORA_PCH_HEADERS} ${HALVORA_PCH_GUI_HEADERS}
  ${HALVORA_PCH_WIDGET_HEADERS})

# The tests' headers hold Qt Test's as well, its module header: parsing it
# was a third of a small test's compile time, and in half of the tests, which
# include <QtTest>, all of Qt Core with it, a third of a large test's. Its
# header reads two path definitions that Qt gives each test folder (for
# QFINDTESTDATA, which no test uses; without them it looks beside the test's
# source) and, through Qt Network's definition, tests of a networked module
# include more of it: the tests are built without the paths, and those that
# reach Qt Network have headers of their own. Each header is made when the
# first test needs it, so no unused one is built.
set(HALVORA_TEST_UNDEFINES -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
function(_halvora_test_pch_target name)
  if(TARGET ${name})
    return()
  endif()
  set(modules Qt6::Core)
  set(headers ${HALVORA_PCH_HEADERS})
  if(name MATCHES "_(gui|widgets)")
    list(APPEND modules Qt6::Gui)
    list(APPEND headers ${HALVORA_PCH_GUI_HEADERS})
  endif()
  if(name MATCHES "_widgets")
    list(APPEND modules Qt6::Widgets)
    list(APPEND headers ${HALVORA_PCH_WIDGET_HEADERS})
  endif()
  if(name MATCHES "_network$")
    list(APPEND modules Qt6::Network)
  endif()
  _halvora_pch_target(${name} ${modules} Qt6::Test)
  target_precompile_headers(${name} PRIVATE ${headers} <QtTest/QtTest>)
  target_compile_options(${name} PRIVATE ${HALVORA_TEST_OPTIMIZE} ${HALVORA_TEST_UNDEFINES})
endfunction()

# Sets <reaches> to the Qt modules of <modules> whose usage requirements
# <target> compiles with (it links them, or a target whose interface passes
# them on; a static library's private links pass on only their link), and
# <foreign> to the compile options of its own or of those it so reaches that
# change what the compiler predefines (-pthread, -f options beyond those
# every target has). With a fifth argument, INTERFACE: those its users
# compile with through it.
function(_halvora_compile_reach target modules reaches foreign)
  if(ARGV4 STREQUAL "INTERFACE")
    get_target_property(todo ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(todo ${target} LINK_LIBRARIES)
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(walked ${target})
  set(found)
  while(todo)
    list(POP_FRONT todo link)
    if(link MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    # Qt's own modules name each other by their versionless aliases.
    string(REGEX REPLACE "^Qt::" "Qt6::" link "${link}")
    if(link IN_LIST modules)
      list(APPEND found ${link})
    endif()
    if(TARGET ${link} AND NOT link IN_LIST walked)
      list(APPEND walked ${link})
      # A Qt module is a target only in the folders that look it up: what a
      # library of ours reaches was found in its own folder.
      get_target_property(known ${link} HALVORA_QT_REACH)
      if(known)
        list(APPEND found ${known})
      endif()
      get_target_property(links ${link} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND todo ${links})
      endif()
      get_target_property(more ${link} INTERFACE_COMPILE_OPTIONS)
      if(more)
        list(APPEND options ${more})
      endif()
    endif()
  endwhile()
  list(FILTER options INCLUDE REGEX "^(-pthread|-f)")
  # Every target has these, and those given to the whole build (sanitizers).
  get_target_property(everywhere halvora_pch_core COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fPIC ${everywhere})
  set(${reaches} ${found} PARENT_SCOPE)
  set(${foreign} ${options} PARENT_SCOPE)
endfunction()

# halvora_use_pch(<target> <prefix>): the shared header its links allow, of
# the libraries' (halvora_pch) or the tests' set. A target built with options
# the shared ones lack (a package's -pthread, -f options of its own), which
# GCC would refuse them for, has a header of its own, as has every target of
# a fuzzing build, whose libraries differ in the fuzzer's options. Deferred to
# the end of the target's folder, once every link and flag is set.
function(halvora_use_pch target prefix)
  set(modules Qt6::Gui Qt6::Widgets Qt6::Network)
  _halvora_compile_reach(${target} "${modules}" passed unused INTERFACE)
  set_property(TARGET ${target} PROPERTY HALVORA_QT_REACH ${passed})
  _halvora_compile_reach(${target} "${modules}" reaches foreign)
  if(foreign OR HALVORA_FUZZ)
    # A header of its own is built only beside a source of the target's own:
    # one whose only source AUTORCC generates (the icons) would ask for a
    # header no rule makes, and has nothing to parse faster.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
    if(NOT sources)
      return()
    endif()
    target_precompile_headers(${target} PRIVATE ${HALVORA_PCH_HEADERS})
    return()
  endif()
  if("Qt6::Widgets" IN_LIST reaches)
    set(pch ${prefix}_widgets)
  elseif("Qt6::Gui" IN_LIST reaches)
    set(pch ${prefix}_gui)
  else()
    set(pch ${prefix}_core)
  endif()
  if(prefix STREQUAL "halvora_test_pch")
    if("Qt6::Network" IN_LIST reaches)
      string(APPEND pch _network)
    endif()
    _halvora_test_pch_target(${pch})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

function(_halvora_defer_pch target prefix)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL halvora_use_pch [[${target}]] ${prefix})")
endfunction()

# A GL test draws on Mesa's software renderer, which takes several cores of
# its own: CTest counts it as that many of its parallel slots, so the GL tests
# still run side by side but a full machine does not starve their frames.
# Measured, one keeps little more than one core busy; on a machine of two
# cores three slots were all of CTest's, so the GL tests waited until every
# other test was done and then ran one by one beside an idle core. A GL test
# counts as half the cores the build is configured on (up to three); where
# that is one slot, the GL tests take one lock, so they still run one at a
# time, each now beside another test.
execute_process(COMMAND nproc OUTPUT_VARIABLE HALVORA_CORES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR NOT HALVORA_CORES MATCHES "^[0-9]+$")
  cmake_host_system_information(RESULT HALVORA_CORES QUERY NUMBER_OF_LOGICAL_CORES)
endif()
math(EXPR HALVORA_GL_TEST_PROCESSORS "${HALVORA_CORES} / 2")
if(HALVORA_GL_TEST_PROCESSORS GREATER 3)
  set(HALVORA_GL_TEST_PROCESSORS 3)
elseif(HALVORA_GL_TEST_PROCESSORS LESS 1)
  set(HALVORA_GL_TEST_PROCESSORS 1)
endif()

# CTest starts the tests in the order of their COST, which a fresh build
# folder knows only from here (afterwards it keeps each test's measured time):
# without one the longest, the browser-driven ones and the GL tests, started
# last and ran on alone after all others. Called at the end of each test
# folder, for every test it defines: the set-ups of fixtures first, as the
# tests that need them wait for them, then those that drive headless
# Chromium (their environment names it, whatever the test is called: a name
# rule let a suite cut into shards run last), then the longest C++ programs
# (HALVORA_LONG_TESTS, a minute or two each on two cores: without a cost they
# started in their numbered place, however late), then the GL tests; a COST
# set where the test is defined is kept.
set(HALVORA_LONG_TESTS remap_tst_noderoad app_tst_consolelimits app_window_tst_guimode
    server_tst_fhconnectionbudget publish_cloud_tst_cloudrequestfailures ui_windowdocks_tst_windowexport
    output_html5_tst_fhhtmlpanoramaoutput app_window_tst_windowdialogs server_tst_fhhttpserver)
function(_halvora_test_order)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    get_test_property(${test} FIXTURES_SETUP setup)
    get_test_property(${test} COST cost)
    get_test_property(${test} ENVIRONMENT environment)
    if("gl" IN_LIST labels AND HALVORA_GL_TEST_PROCESSORS EQUAL 1)
      set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK halvora_gl)
    endif()
    # `ctest -L browser` runs every test that drives Chromium.
    if(environment MATCHES "(^|;)HALVORA_CHROMIUM=")
      set_property(TEST ${test} APPEND PROPERTY LABELS browser)
    endif()
    if(cost)
      continue()
    endif()
    if(setup)
      set_tests_properties(${test} PROPERTIES COST 400)
    elseif(environment MATCHES "(^|;)HALVORA_CHROMIUM=")
      set_tests_properties(${test} PROPERTIES COST 300)
    elseif(test IN_LIST HALVORA_LONG_TESTS)
      set_tests_properties(${test} PROPERTIES COST 250)
    elseif("gl" IN_LIST labels)
      set_tests_properties(${test} PROPERTIES COST 200)
    endif()
  endforeach()
endfunction()
function(halvora_order_tests)
  cmake_language(DEFER GET_CALL_IDS ids)
  if(NOT "halvora_test_order" IN_LIST ids)
    cmake_language(DEFER ID halvora_test_order CALL _halvora_test_order)
  endif()
endfunction()

# The test folders whose libraries start threads or QtConcurrent jobs (the
# tile cache and its swap file, the image and node load threads, the remap
# workers, the pyramid builder, the output tiler, the server's connection
# threads, the skin preview worker, the thumbnail and floor plan jobs, the GL
# viewer's loader, the XML reader's parts and the component insertion that
# reads them, the progress sinks those threads write) and the console
# exports that run them: their tests carry the label "threads", which the
# ThreadSanitizer run selects, and the target halvora_threaded_tests builds
# them.
set(HALVORA_THREADED_TEST_FOLDERS common image image_filters image_formats remap project/images
    output output/html5 server server/widgets skin_editor_preview ui/docks/tourbrowser ui/docks/maps
    viewer app config skin_editor_components ui/widgets/progress)
add_custom_target(halvora_threaded_tests)

# The browsers the tests drive, chosen here only: every test that runs one
# takes HALVORA_BROWSER_ENVIRONMENT (the harness and the scripts read
# HALVORA_CHROMIUM and HALVORA_FULL_CHROMIUM from it). Pages open in
# Chromium's headless shell, which renders as the browser does at about three
# quarters of its CPU; a program that needs what only the whole browser has
# asks the harness for it (launchBrowser's `full`). Without the shell the
# whole browser serves both.
set(HALVORA_FULL_BROWSER /usr/bin/chromium CACHE FILEPATH "The whole Chromium browser the browser tests may ask for")
find_program(HALVORA_TEST_BROWSER chromium-headless-shell PATHS /usr/lib/chromium NO_DEFAULT_PATH
  DOC "The headless Chromium the browser tests open their pages in")
if(HALVORA_TEST_BROWSER)
  set(_halvora_browser ${HALVORA_TEST_BROWSER})
else()
  set(_halvora_browser ${HALVORA_FULL_BROWSER})
endif()
set(HALVORA_BROWSER_ENVIRONMENT "HALVORA_CHROMIUM=${_halvora_browser};HALVORA_FULL_CHROMIUM=${HALVORA_FULL_BROWSER}")
# halvora_test_browsers(<test>...): the tests (C++ programs that start a
# browser script) take the browsers' environment.
function(halvora_test_browsers)
  foreach(test IN LISTS ARGN)
    if(TEST ${test})
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${HALVORA_BROWSER_ENVIRONMENT})
    endif()
  endforeach()
endfunction()

# Every test runs in a fresh home of its own (scripts/run-test-home.sh).
set(HALVORA_TEST_HOME ${PROJECT_SOURCE_DIR}/scripts/run-test-home.sh)

# Under AddressSanitizer a program that draws with OpenGL keeps Mesa's
# software driver loaded to its end (see the source's comment).
function(halvora_pin_gl_driver target)
  if("address" IN_LIST HALVORA_SANITIZE AND HALVORA_MESA_SOFTWARE_DRIVER)
    set(pin ${PROJECT_SOURCE_DIR}/scripts/sanitizers/gldriverpin.cpp)
    target_sources(${target} PRIVATE ${pin})
    set_source_files_properties(${pin} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
      COMPILE_DEFINITIONS "HALVORA_MESA_SOFTWARE_DRIVER=\"${HALVORA_MESA_SOFTWARE_DRIVER}\"")
  endif()
endfunction()

# One test source of a test program: its moc, made into `mocdir`.
function(_halvora_test_source target src mocdir)
  get_filename_component(base ${src} NAME_WE)
  # The test class lives in the file itself, so moc needs no include paths;
  # AUTOMOC would hand it every system folder and parse the standard library
  # headers for each test, the slowest step of a clean build.
  set(moc ${mocdir}/${base}.moc)
  add_custom_command(OUTPUT ${moc}
    COMMAND Qt6::moc ${src} -o ${moc}
    DEPENDS ${src} Qt6::moc
    COMMENT "moc ${base}.cpp" VERBATIM)
  target_sources(${target} PRIVATE ${moc})
  set_source_files_properties(${moc} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# A test program of the folder: its links, header, options and definitions;
# with a fifth argument, OPTIMIZED, compiled as the libraries are.
function(_halvora_test_target target folder mocdir link)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_include_directories(${target} PRIVATE ${mocdir})
  target_link_libraries(${target} PRIVATE ${link} Qt6::Test)
  if(folder IN_LIST HALVORA_OPTIMIZED_TEST_FOLDERS OR (ARGC GREATER 4 AND ARGV4 STREQUAL "OPTIMIZED"))
    _halvora_defer_pch(${target} halvora_pch)
  else()
    _halvora_defer_pch(${target} halvora_test_pch)
    target_compile_options(${target} PRIVATE ${HALVORA_TEST_OPTIMIZE} ${HALVORA_TEST_UNDEFINES})
  endif()
  target_compile_definitions(${target} PRIVATE
    HALVORA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    HALVORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  halvora_warnings(${target})
  if(folder IN_LIST HALVORA_THREADED_TEST_FOLDERS)
    add_dependencies(halvora_threaded_tests ${target})
  endif()
endfunction()

# The test program a test (by its CTest name) is built in: its own, or its
# folder's one program.
function(halvora_test_target var test)
  get_property(target GLOBAL PROPERTY HALVORA_TEST_TARGET_${test})
  if(NOT target)
    message(FATAL_ERROR "no test named ${test}")
  endif()
  set(${var} ${target} PARENT_SCOPE)
endfunction()

# The names a test source defines at file scope (its lines that start in the
# first column: functions, variables, types, aliases, macros; a macro's
# use, Q_DECLARE_METATYPE(X), by its whole line; a using-declaration as
# name=what-it-names), into <out>, and the namespaces it makes visible there
# (using namespace X;), into <usings>.
function(_halvora_file_scope_names src out usings)
  set(id "[A-Za-z_][A-Za-z_0-9]*")
  file(STRINGS ${src} lines REGEX "^[A-Za-z_#]")
  set(names)
  set(aliases)
  set(used)
  foreach(line IN LISTS lines)
    if(line MATCHES "^using +namespace +([A-Za-z_0-9:]+)")
      list(APPEND used ${CMAKE_MATCH_1})
      continue()
    endif()
    if(line MATCHES "^#(include|pragma|if|else|endif|undef)" OR line MATCHES "^(public|private|protected|QTEST_|extern \"C\" *{)")
      continue()
    endif()
    string(REGEX REPLACE "^template *<[^>]*> *" "" line "${line}")
    set(name)
    if(line MATCHES "^#define +(${id})")
      set(name ${CMAKE_MATCH_1})
    elseif(line MATCHES "^namespace +(${id}) *=")
      set(name ${CMAKE_MATCH_1})
    elseif(line MATCHES "^namespace")
    elseif(line MATCHES "^using +(${id}) *=")
      set(name ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using +([A-Za-z_0-9:]*::(${id})) *;")
      # The same using-declaration twice declares nothing new: keyed by
      # what it names, it meets only another of the same name.
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_2}" name)
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" named)
      list(APPEND aliases "${name}=${named}")
      continue()
    elseif(line MATCHES "^(class|struct|union|enum( +class| +struct)?) +(${id})")
      set(name ${CMAKE_MATCH_3})
    elseif(line MATCHES "^[^(=]*[^A-Za-z_0-9:](${id}) *(\\[[0-9A-Za-z_ ]*\\])? *(=|{|;)")
      set(name ${CMAKE_MATCH_1})
    elseif(line MATCHES "(${id})(::[~A-Za-z_0-9]+)* *\\(")
      set(name ${CMAKE_MATCH_1})
      if(name MATCHES "^[A-Z_0-9]+$" OR name MATCHES "^Q_")
        set(name "${line}")
      endif()
    endif()
    if(name)
      string(MAKE_C_IDENTIFIER "${name}" name)
      list(APPEND names ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(REMOVE_DUPLICATES aliases)
  list(REMOVE_DUPLICATES used)
  list(SORT used)
  set(${out} ${names} ${aliases} PARENT_SCOPE)
  set(${usings} "${used}" PARENT_SCOPE)
endfunction()

# Puts the one program's sources (their wrappers, as <wrapper>=<source>) in
# unity groups of up to HALVORA_UNITY_BATCH_SIZE: each source goes to the
# first group none of whose sources defines a name it defines at file scope
# (in an anonymous namespace or static too: within one batch two helpers of
# one name overload or clash) and whose sources make the same namespaces
# visible as it does (one's using-directive would reach the other's calls).
function(_halvora_test_batches)
  set(groups 0)
  foreach(pair IN LISTS ARGN)
    string(REGEX REPLACE "=.*" "" wrapper "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" src "${pair}")
    _halvora_file_scope_names(${src} names usings)
    set(chosen)
    set(index 0)
    while(index LESS groups)
      list(LENGTH group_${index} count)
      if(count LESS HALVORA_UNITY_BATCH_SIZE AND "${usings_${index}}" STREQUAL "${usings}")
        set(free TRUE)
        foreach(name IN LISTS names)
          # A using-declaration (name=named) meets a definition of its name,
          # or a using-declaration of it naming something else.
          string(REGEX REPLACE "=.*" "" bare "${name}")
          if(bare IN_LIST names_${index} OR (NOT name STREQUAL bare AND NOT name IN_LIST names_${index}
              AND "${names_${index}}" MATCHES "(^|;)${bare}="))
            set(free FALSE)
            break()
          endif()
          if(name STREQUAL bare AND "${names_${index}}" MATCHES "(^|;)${bare}=")
            set(free FALSE)
            break()
          endif()
        endforeach()
        if(free)
          set(chosen ${index})
          break()
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    if("${chosen}" STREQUAL "")
      set(chosen ${groups})
      set(usings_${chosen} "${usings}")
      math(EXPR groups "${groups} + 1")
    endif()
    list(APPEND group_${chosen} ${wrapper})
    list(APPEND names_${chosen} ${names})
    set_source_files_properties(${wrapper} PROPERTIES UNITY_GROUP batch_${chosen})
  endforeach()
endfunction()

# halvora_add_tests(<folder> [ONE_PROGRAM] [LINK ...] [LABELS ...] [GL ...] [APART ...] [UNBATCHED ...]
#                   [OPTIMIZED ...]):
# a CTest test per tst_*.cpp of the folder, named <folder>_tst_<name>, each
# in a fresh home. Each is a program of its own, or with ONE_PROGRAM the
# folder's test classes are linked as one program, <folder>_tests, which
# each test runs with its class's name (a link per folder, not per test,
# where the tests link the same libraries); a test with a main of its own,
# drawn with GL, starting its own program again or setting the process up
# at file scope stays a program apart, as do those named in APART (by their
# file's name: tst_x), which the folder builds with options of their own.
# Two sources of the one program must not both define an inline function,
# class or inline variable of one name outside an anonymous namespace (the
# linker would keep one of them, for both, without a word): the link checks
# it (HalvoraTestClashes.cmake).
# The one program's sources are compiled in unity batches as the libraries'
# are (HALVORA_UNITY_BUILD): Qt Test's and the libraries' headers beyond the
# precompiled set were most of a test's compile time. Sources of one batch
# share their file scope, so two that define a name alike at file scope (in
# anonymous namespaces too: helpers of one name overload or clash), or make
# different namespaces visible, go to different batches; a source whose
# macros must not reach the next is named in UNBATCHED (tst_x) and compiled
# alone.
# A test named in OPTIMIZED (tst_x), whose own code does the heavy work (a
# loop over pixels), is a program apart compiled as the libraries are: the
# seconds its run saves must beat the seconds its compile costs.
function(halvora_add_tests folder)
  cmake_parse_arguments(ARG "ONE_PROGRAM" "" "LINK;LABELS;GL;APART;UNBATCHED;OPTIMIZED" ${ARGN})
  foreach(base IN LISTS ARG_OPTIMIZED)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.cpp)
      message(FATAL_ERROR "OPTIMIZED names ${base}, which is no test of ${folder}")
    endif()
  endforeach()
  halvora_order_tests()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  string(REPLACE "/" "_" prefix ${folder})
  set(joined)
  if(ARG_ONE_PROGRAM)
    foreach(src IN LISTS tests)
      get_filename_component(base ${src} NAME_WE)
      file(STRINGS ${src} entry REGEX "^QTEST_(GUILESS_|APPLESS_)?MAIN\\([A-Za-z_0-9]+\\)")
      # A test that starts its own program again (as a child, a stand-in
      # tool) would start the folder's, which wants the class's name first;
      # one that sets the process up at file scope (its environment, its
      # locale, a start-up function) would set it up for every class.
      file(STRINGS ${src} itself REGEX "applicationFilePath")
      file(STRINGS ${src} setup REGEX
        "^[^ /#].*(qputenv|qunsetenv|setenv|putenv|setlocale|Q_IMPORT_PLUGIN|Q_INIT_RESOURCE|Q_COREAPP_STARTUP_FUNCTION)")
      if(entry AND NOT itself AND NOT setup AND NOT base IN_LIST ARG_GL AND NOT base IN_LIST ARG_APART
          AND NOT base IN_LIST ARG_OPTIMIZED)
        list(APPEND joined ${src})
        string(REGEX REPLACE "^QTEST_[A-Z_]*MAIN\\(([A-Za-z_0-9]+)\\).*" "\\1" class_${base} "${entry}")
      endif()
    endforeach()
    list(LENGTH joined count)
    if(count LESS 2)
      set(joined)
    endif()
  endif()
  if(joined)
    set(program ${prefix}_tests)
    set(mocdir ${CMAKE_CURRENT_BINARY_DIR}/${program}_moc)
    set(entries ${CMAKE_CURRENT_BINARY_DIR}/${program}_entries)
    add_executable(${program})
    set(wrappers)
    set(batched)
    foreach(src IN LISTS joined)
      get_filename_component(base ${src} NAME_WE)
      # The source as it is, after the header that makes its main an entry.
      file(CONFIGURE OUTPUT ${entries}/${base}.cpp
        CONTENT "// The test ${base}.cpp as an entry of ${program}.\n#include \"testentry.h\"\n#include \"${src}\"\n"
        @ONLY)
      target_sources(${program} PRIVATE ${entries}/${base}.cpp)
      list(APPEND wrappers ${entries}/${base}.cpp)
      if(base IN_LIST ARG_UNBATCHED)
        set_source_files_properties(${entries}/${base}.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      else()
        list(APPEND batched "${entries}/${base}.cpp=${src}")
      endif()
      _halvora_test_source(${program} ${src} ${mocdir})
    endforeach()
    foreach(base IN LISTS ARG_UNBATCHED)
      if(NOT "${entries}/${base}.cpp" IN_LIST wrappers)
        message(FATAL_ERROR "UNBATCHED names ${base}, which is no test of ${program}")
      endif()
    endforeach()
    if(HALVORA_UNITY_BUILD)
      set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
      _halvora_test_batches(${batched})
    endif()
    _halvora_test_target(${program} ${folder} ${mocdir} "${ARG_LINK};halvora_test_program")
    add_custom_command(TARGET ${program} PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<TARGET_OBJECTS:${program}>" "-DSOURCES=${joined}"
        -P ${PROJECT_SOURCE_DIR}/cmake/HalvoraTestClashes.cmake
      VERBATIM)
  endif()
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    set(target ${prefix}_${base})
    set(labels ${folder} ${ARG_LABELS})
    if(folder IN_LIST HALVORA_THREADED_TEST_FOLDERS)
      list(APPEND labels threads)
    endif()
    if(src IN_LIST joined)
      set_property(GLOBAL PROPERTY HALVORA_TEST_TARGET_${target} ${program})
      add_test(NAME ${target} COMMAND ${HALVORA_TEST_HOME} $<TARGET_FILE:${program}> ${class_${base}})
      set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
        LABELS "${labels}")
      continue()
    endif()
    set(mocdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    add_executable(${target} ${src})
    _halvora_test_source(${target} ${src} ${mocdir})
    set(optimized)
    if(base IN_LIST ARG_OPTIMIZED)
      set(optimized OPTIMIZED)
    endif()
    _halvora_test_target(${target} ${folder} ${mocdir} "${ARG_LINK}" ${optimized})
    set_property(GLOBAL PROPERTY HALVORA_TEST_TARGET_${target} ${target})
    if(base IN_LIST ARG_GL)
      halvora_pin_gl_driver(${target})
      add_test(NAME ${target} COMMAND ${HALVORA_TEST_HOME} ${PROJECT_SOURCE_DIR}/scripts/run-gl-test.sh $<TARGET_FILE:${target}>)
      set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_LOGGING_RULES=*.debug=false"
        LABELS "${labels};gl"
        PROCESSORS ${HALVORA_GL_TEST_PROCESSORS})
    else()
      add_test(NAME ${target} COMMAND ${HALVORA_TEST_HOME} $<TARGET_FILE:${target}>)
      set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
        LABELS "${labels}")
    endif()
  endforeach()
endfunction()

# The packages go into the build folder, so the source tree stays clean and
# several build folders do not share one node_modules.
function(halvora_npm_install dir src stamp_var)
  cmake_parse_arguments(ARG "" "COMMENT" "" ${ARGN})
  if(NOT ARG_COMMENT)
    set(ARG_COMMENT "Installing ${src} (npm ci)")
  endif()
  set(stamp ${dir}/node_modules/.package-lock.json)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${src}/package.json ${src}/package-lock.json ${dir}
    COMMAND ${HALVORA_NPM} ci --no-audit --no-fund --prefer-offline --loglevel=error
    WORKING_DIRECTORY ${dir}
    DEPENDS ${src}/package.json ${src}/package-lock.json
    COMMENT "${ARG_COMMENT}"
    VERBATIM)
  set(${stamp_var} ${stamp} PARENT_SCOPE)
endfunction()

# A fuzzing build (-DHALVORA_FUZZ=ON, clang) instruments the libraries its
# targets reach for coverage and the sanitizers. Every other Clang build
# whose libFuzzer links builds the targets too, their libraries as built and
# the harness alone instrumented (AddressSanitizer, for its heap counts), so
# that the suite runs each target over its corpus with its cost oracle
# (tests/support/fuzzcost.h). Builds sanitized as a whole leave them out.
option(HALVORA_FUZZ "Build the libFuzzer targets with instrumented libraries (clang only)" OFF)
if(HALVORA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HALVORA_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
endif()
if(HALVORA_FUZZ)
  set(HALVORA_FUZZ_TARGETS ON)
  set(HALVORA_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
  set(HALVORA_FUZZ_LINK_FLAGS -fsanitize=fuzzer,address,undefined)
  set(HALVORA_FUZZ_USER_LINK_FLAGS -fsanitize=address,undefined)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT HALVORA_SANITIZE)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer,address)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer,address)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }]] HALVORA_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  set(HALVORA_FUZZ_TARGETS ${HALVORA_HAVE_LIBFUZZER})
  set(HALVORA_FUZZ_FLAGS -fsanitize=fuzzer,address -fno-omit-frame-pointer)
  set(HALVORA_FUZZ_LINK_FLAGS -fsanitize=fuzzer,address)
else()
  set(HALVORA_FUZZ_TARGETS OFF)
endif()
# gold warns of every AddressSanitizer check symbol it cannot export.
if(HALVORA_FUZZ_TARGETS)
  check_linker_flag(CXX "-fuse-ld=lld" HALVORA_HAVE_LLD)
  if(HALVORA_HAVE_LLD)
    list(APPEND HALVORA_FUZZ_LINK_FLAGS -fuse-ld=lld)
  else()
    list(APPEND HALVORA_FUZZ_LINK_FLAGS -fuse-ld=bfd)
  endif()
endif()

# What a suite's run of a fuzz target costs and may cost: the inputs it runs
# in all (its corpus first, then mutations of it, from a fixed seed), and
# libFuzzer's limits of one input's time, one allocation and the whole
# process (an input past them is a finding, like a crash).
set(HALVORA_FUZZ_SUITE_RUNS 1000)
set(HALVORA_FUZZ_LIMITS -timeout=30 -malloc_limit_mb=256 -rss_limit_mb=2560)
file(WRITE ${PROJECT_BINARY_DIR}/fuzz-targets.txt
  "# target corpus-folder libFuzzer-limits...: written by cmake/Halvora.cmake\n")

# Every program that links an instrumented library, a test program as much
# as a fuzz target, links the sanitizers' runtimes its code calls (they hold
# the coverage hooks' defaults too).
function(halvora_fuzz_instrument)
  if(HALVORA_FUZZ)
    foreach(lib IN LISTS ARGN)
      target_compile_options(${lib} PRIVATE ${HALVORA_FUZZ_FLAGS})
      target_link_options(${lib} INTERFACE ${HALVORA_FUZZ_USER_LINK_FLAGS})
    endforeach()
  endif()
endfunction()

function(halvora_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "LINK" ${ARGN})
  if(NOT ARG_CORPUS)
    message(FATAL_ERROR "halvora_fuzz_target(${name}): CORPUS <folder below tests/data> is missing")
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  # A harness declares no Qt object: no moc run, nor its empty file to compile.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_compile_options(${name} PRIVATE ${HALVORA_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE ${HALVORA_FUZZ_LINK_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set(corpus ${PROJECT_SOURCE_DIR}/tests/data/${ARG_CORPUS})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-suite)
  list(JOIN HALVORA_FUZZ_LIMITS " " limits)
  file(APPEND ${PROJECT_BINARY_DIR}/fuzz-targets.txt "${name} ${ARG_CORPUS} ${limits}\n")
  # The committed corpus is only read: what libFuzzer finds goes to a
  # scratch folder made empty for each run, what fails to its artifacts. In
  # a fresh home of its own, as every test.
  add_test(NAME ${name}_suite
    COMMAND ${HALVORA_TEST_HOME} ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${corpus} -DSCRATCH=${scratch}
      "-DARGUMENTS=-runs=${HALVORA_FUZZ_SUITE_RUNS};-seed=1;${HALVORA_FUZZ_LIMITS}"
      -P ${PROJECT_SOURCE_DIR}/cmake/HalvoraFuzzRun.cmake)
  set_tests_properties(${name}_suite PROPERTIES LABELS fuzz ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/sanitizers/lsan.supp:print_suppressions=0")
endfunction()
