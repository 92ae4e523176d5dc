int32 count = 1
