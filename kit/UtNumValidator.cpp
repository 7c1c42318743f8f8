/*
 * Instantiates the validator template once for each supported number type.
 */
#include "UtNumValidator.h"

template class UtNumValidator<int>;
template class UtNumValidator<unsigned int>;
template class UtNumValidator<long long>;
template class UtNumValidator<double>;
