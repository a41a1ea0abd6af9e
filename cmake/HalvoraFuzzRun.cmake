# One suite run of a fuzz target (halvora_fuzz_target): FUZZER over the
# committed CORPUS, new inputs into SCRATCH (made empty first, so the corpus
# itself is never written), with ARGUMENTS.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus ${SCRATCH}/artifacts)
execute_process(
  COMMAND ${FUZZER} ${ARGUMENTS} -artifact_prefix=${SCRATCH}/artifacts/ ${SCRATCH}/corpus ${CORPUS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} ended with ${status}; the input it stopped on is in ${SCRATCH}/artifacts")
endif()
