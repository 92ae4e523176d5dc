constant int32 FROM_LIB = ::DOUBLE + ::BASE
