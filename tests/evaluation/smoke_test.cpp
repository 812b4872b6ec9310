/*
 * Passes when evaluate_worker_month(0) links and returns without crashing.
 */
#include <gtest/gtest.h>
#include "evaluation/evaluation.h"
TEST(Smoke, Builds) { evaluate_worker_month(0); }
