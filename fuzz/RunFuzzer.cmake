# Runs one fuzz target for a while and fails on any finding:
#   cmake -DFUZZER=EXE -DNAME=TARGET -DSEEDS=GLOB|GLOB... [-DWRITES_SEEDS=ON] [-DDICTIONARY=FILE]
#         -DWORK=DIR -DSECONDS=N -P RunFuzzer.cmake
# In the environment, GLIMMO_FUZZ_SECONDS overrides SECONDS, and GLIMMO_FUZZ_KEEP names a folder
# whose corpus/TARGET and findings/TARGET persist between runs; without it each run starts from
# a fresh copy of the seeds in WORK/smoke. The run's figures go to summary/TARGET.txt and its
# log to logs/TARGET.log in that folder.
cmake_minimum_required(VERSION 3.25)

if(DEFINED ENV{GLIMMO_FUZZ_SECONDS})
    set(SECONDS $ENV{GLIMMO_FUZZ_SECONDS})
endif()
# A kept run and a smoke run of the same target may go on at once: each has its own folders.
if(DEFINED ENV{GLIMMO_FUZZ_KEEP})
    set(root $ENV{GLIMMO_FUZZ_KEEP})
else()
    set(root ${WORK}/smoke)
    file(REMOVE_RECURSE ${root}/corpus/${NAME} ${root}/findings/${NAME})
endif()
set(corpus ${root}/corpus/${NAME})
set(findings ${root}/findings/${NAME})
set(log ${root}/logs/${NAME}.log)
file(MAKE_DIRECTORY ${corpus} ${findings} ${root}/summary ${root}/logs)

# Seeds join the corpus under their hash, as libFuzzer names its own inputs.
string(REPLACE "|" ";" patterns "${SEEDS}")
file(GLOB seeds LIST_DIRECTORIES false ${patterns})
foreach(seed IN LISTS seeds)
    file(SHA1 ${seed} hash)
    file(COPY_FILE ${seed} ${corpus}/${hash} ONLY_IF_DIFFERENT)
endforeach()
if(WRITES_SEEDS)
    execute_process(COMMAND ${FUZZER} -write_seeds=${corpus} RESULT_VARIABLE wrote)
    if(NOT wrote EQUAL 0)
        message(FATAL_ERROR "${NAME} could not write its seeds")
    endif()
endif()

set(options -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
            -artifact_prefix=${findings}/)
if(EXISTS "${DICTIONARY}")
    list(APPEND options -dict=${DICTIONARY})
endif()
file(GLOB before ${findings}/*)
execute_process(COMMAND ${FUZZER} ${options} ${corpus}
                RESULT_VARIABLE result OUTPUT_FILE ${log} ERROR_FILE ${log})
file(GLOB after ${findings}/*)
list(REMOVE_ITEM after ${before} "")

file(READ ${log} output)
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" ignored "${output}")
set(executions "${CMAKE_MATCH_1}")
string(REGEX MATCH "stat::peak_rss_mb: *([0-9]+)" ignored "${output}")
set(rss "${CMAKE_MATCH_1}")
file(GLOB inputs ${corpus}/*)
list(LENGTH inputs inputs)
if(after)
    list(JOIN after " " found)
else()
    set(found "none")
endif()
set(summary "${NAME}: ${executions} executions in ${SECONDS} s, peak RSS ${rss} MB, corpus of ${inputs} inputs; findings: ${found}")
file(WRITE ${root}/summary/${NAME}.txt "${summary}\n")
message(STATUS "${summary}")

if(NOT result EQUAL 0 OR after)
    # The report starts at the sanitizer's or libFuzzer's first word on it.
    string(REGEX MATCH "(==[0-9]+==ERROR|[^\n]*runtime error|fuzz check failed|ERROR: libFuzzer)[^\r]*" report "${output}")
    string(SUBSTRING "${report}" 0 8000 report)
    message(FATAL_ERROR "${NAME} found a fault (exit ${result}); its input is kept in ${findings}, the whole log in ${log}\n${report}")
endif()
