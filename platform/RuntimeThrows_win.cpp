// The C++ runtime's throws for its containers' broken preconditions (an
// index out of range, a string past its largest size), and for running out
// of memory.
//
// The runtime's own throw std::out_of_range and its kin, whose messages live
// in its older reference-counted string: with them a Windows program carries
// that whole string's code (about 45 KB). Defined here, in an object linked
// directly into each program, these take the runtime's place: the memory
// and type errors are the standard ones, as code catches them (bad_alloc
// above all); a broken precondition, which no code here catches by its
// type, is this program's Error with the runtime's message. A throw that
// this file lacks brings the runtime's back, and the link then fails on the
// name defined twice.
#include <functional>
#include <new>
#include <typeinfo>

#include "platform/Error.h"

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* what) { throw velthane::Error(what); }
void __throw_domain_error(const char* what) { throw velthane::Error(what); }
void __throw_invalid_argument(const char* what) { throw velthane::Error(what); }
void __throw_length_error(const char* what) { throw velthane::Error(what); }
void __throw_out_of_range(const char* what) { throw velthane::Error(what); }
// The runtime formats the index into the message; the format is message
// enough here.
void __throw_out_of_range_fmt(const char* format, ...) { throw velthane::Error(format); }
void __throw_runtime_error(const char* what) { throw velthane::Error(what); }
void __throw_range_error(const char* what) { throw velthane::Error(what); }
void __throw_overflow_error(const char* what) { throw velthane::Error(what); }
void __throw_underflow_error(const char* what) { throw velthane::Error(what); }

}  // namespace std
