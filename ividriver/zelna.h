/* The C interface of the driver library libzelna.so: IVI-C sessions on the analyzer program.
   The types are VISA's on 64-bit Linux; every function returns a ViStatus (0 success, negative
   an error, positive a warning). */
#ifndef ZELNA_H
#define ZELNA_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t ViStatus;
typedef uint32_t ViSession;
typedef int32_t ViInt32;
typedef int16_t ViInt16;
typedef uint32_t ViUInt32;
typedef uint16_t ViBoolean;
typedef double ViReal64;
typedef char ViChar;
typedef ViChar* ViString;
typedef const ViChar* ViConstString;
typedef ViString ViRsrc;
typedef ViUInt32 ViAttr;

#define VI_NULL 0
#define VI_TRUE ((ViBoolean)1)
#define VI_FALSE ((ViBoolean)0)

#include "ividriver/zelna_functions.h"
#include "ividriver/zelna_attributes.h"

#ifdef __cplusplus
}
#endif

#endif
