method count(int32 limit) returns int32
        int32 total  =  limit
        return total
end
int32 counted = count(3)
