define stobj Wmb_Manager
    property int32 wmb_state
    end
    method wmb_start()
    end
    constant int32 WMB_MAX = 4
end
method wmb_getWindowSize()
end
