/*
 * All start-up work happens in tv::run, which is declared never to return.
 */
#include "src/run.hpp"

int main() { tv::run(); }
