int32 base = 21
