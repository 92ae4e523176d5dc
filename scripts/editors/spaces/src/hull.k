/*
 * A method under a header of several lines,
 * each of them beginning with one blank.
 */
method plate(int32 count)
    int32 welded = count*2
    if welded > 0
        welded=welded-1
    end
end
