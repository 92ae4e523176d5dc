int32 width = 640
