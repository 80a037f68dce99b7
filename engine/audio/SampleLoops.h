#pragma once

// The loops that run for every sample (mixing, limiting, converting) are built twice on
// x86-64, for AVX2 and for the baseline, and the loader picks the one the processor runs. AVX2
// alone brings no fused multiply-add, so both give the same values.
// Not with clang, which wants the attribute on every declaration of a member function.
#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute) && !defined(__clang__)
#if __has_attribute(target_clones)
#define ENGINE_SAMPLE_LOOP __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef ENGINE_SAMPLE_LOOP
#define ENGINE_SAMPLE_LOOP
#endif
